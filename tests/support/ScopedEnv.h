#pragma once
// An environment variable set for one test and put back as it was, also when the test fails half way.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

class CScopedEnv {
public:
    // A null value removes the variable.
    CScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        Set(value);
    }
    ~CScopedEnv() { Set(m_old ? m_old->c_str() : nullptr); }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

    void Set(const char* value)
    {
        if (value)
            setenv(m_name.c_str(), value, 1);
        else
            unsetenv(m_name.c_str());
        if (m_name == "TZ")
            tzset(); // the C library keeps the zone it read last
    }

private:
    std::string m_name;
    std::optional<std::string> m_old;
};
