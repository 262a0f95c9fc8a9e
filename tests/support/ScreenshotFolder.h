#pragma once
// Where the on-screen tests leave their PNGs for the eye: one folder of the build tree, which the
// build names (QVX_SCREENSHOT_DIR) and the first shot makes.
#include <filesystem>
#include <string>

inline std::string ScreenshotPath(const std::string& name)
{
    std::filesystem::create_directories(QVX_SCREENSHOT_DIR);
    return std::string(QVX_SCREENSHOT_DIR) + "/" + name;
}

// A shot's file name as the name of its parameterised test (GoogleTest takes no '-').
inline std::string ShotTestName(std::string name)
{
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
}
