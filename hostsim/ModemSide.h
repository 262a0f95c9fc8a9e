#pragma once
// A Hayes modem's side of a serial line, as a byte-in, byte-out engine: with its echo off it answers
// OK to every AT command, the dial result to a dial ("CONNECT 9600" unless told otherwise) and ERROR
// to anything else; once connected, the bytes belong to the far host until the carrier goes.
#include <string>
#include <vector>

class CHostRecord;

class CModemSide {
public:
    static constexpr const char* kConnect = "CONNECT 9600";

    // The result code of the next dials: "CONNECT ..." connects; anything else ("BUSY",
    // "NO CARRIER") leaves the modem in command mode.
    void SetDialResult(const std::string& result) { m_dialResult = result; }
    void SetRecord(CHostRecord* record) { m_pRecord = record; }

    // Bytes from the terminal. Returns the modem's own answers; what arrives once connected is
    // appended to data.
    std::string Take(const std::string& bytes, std::string& data);
    bool IsOnline() const { return m_bOnline; }
    // The far end has gone: back to command mode; returns the result code to send.
    std::string CarrierLost();
    // The AT commands received so far, without their CR.
    const std::vector<std::string>& Commands() const { return m_commands; }

private:
    std::string Answer(const std::string& command);

    std::string m_dialResult = kConnect;
    CHostRecord* m_pRecord = nullptr;
    bool m_bOnline = false;
    std::string m_commandLine;
    std::vector<std::string> m_commands;
};
