/*
 * Gives POSIX code the numeric constants, the socket type and the per-thread last-error calls that
 * callers written for Windows Sockets compare against.
 */
#pragma once
// The Windows Sockets names the program uses: error codes, send flags and notification events.
#include "platform/base/Types.h"

constexpr int WSAEINTR = 10004;
constexpr int WSAEBADF = 10009;
constexpr int WSAEACCES = 10013;
constexpr int WSAEFAULT = 10014;
constexpr int WSAEINVAL = 10022;
constexpr int WSAEMFILE = 10024;
constexpr int WSAEWOULDBLOCK = 10035;
constexpr int WSAEINPROGRESS = 10036;
constexpr int WSAEALREADY = 10037;
constexpr int WSAENOTSOCK = 10038;
constexpr int WSAEMSGSIZE = 10040;
constexpr int WSAEADDRINUSE = 10048;
constexpr int WSAEADDRNOTAVAIL = 10049;
constexpr int WSAENETDOWN = 10050;
constexpr int WSAENETUNREACH = 10051;
constexpr int WSAENETRESET = 10052;
constexpr int WSAECONNABORTED = 10053;
constexpr int WSAECONNRESET = 10054;
constexpr int WSAENOBUFS = 10055;
constexpr int WSAEISCONN = 10056;
constexpr int WSAENOTCONN = 10057;
constexpr int WSAESHUTDOWN = 10058;
constexpr int WSAETIMEDOUT = 10060;
constexpr int WSAECONNREFUSED = 10061;
constexpr int WSAEHOSTDOWN = 10064;
constexpr int WSAEHOSTUNREACH = 10065;
constexpr int WSANOTINITIALISED = 10093;

constexpr int MSG_OOB_FLAG = 0x1;       // MSG_OOB
constexpr int MSG_DONTROUTE_FLAG = 0x4; // MSG_DONTROUTE

// Each event is a single bit, so a set is made with | and tested with &; all six together are
// 0x3F.
constexpr long FD_READ = 0x01;
constexpr long FD_WRITE = 0x02;
constexpr long FD_OOB = 0x04;
constexpr long FD_ACCEPT = 0x08;
constexpr long FD_CONNECT = 0x10;
constexpr long FD_CLOSE = 0x20;

constexpr int SOCK_STREAM_TYPE = 1; // SOCK_STREAM

using SOCKET = UINT_PTR;
// ~0u is a 32-bit value, so where UINT_PTR has 64 bits this is 0x00000000FFFFFFFF and not all
// ones. Compare with this constant, not with SOCKET(-1), which would differ there.
constexpr SOCKET INVALID_SOCKET = SOCKET(~0u);
constexpr int SOCKET_ERROR = -1;

// The last error of the calling thread's socket calls.
int WSAGetLastError();
void WSASetLastError(int error);
