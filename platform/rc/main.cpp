// qvxrc: compiles a resource script into a C++ source of resource data.
//   qvxrc <script.rc> <output.cpp> [<depfile>]
// A fault in the script is reported as "file:line: message" and fails the build. The depfile
// (make syntax) lists every file the script read, its headers, bitmaps and icons, so that the
// build compiles the script again when one of them changes.
#include "platform/rc/RcError.h"
#include "platform/rc/RcModuleWriter.h"
#include "platform/rc/RcParser.h"
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace {

std::string BaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DepfilePath(const std::string& path)
{
    std::string escaped;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            escaped += '\\';
        else if (c == '$')
            escaped += '$';
        escaped += c;
    }
    return escaped;
}

// Written aside and renamed, so a failed run never leaves a half file that looks up to date.
bool WriteFile(const std::string& path, const std::string& text)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: qvxrc <script.rc> <output.cpp> [<depfile>]\n";
        return 2;
    }
    const std::string script = argv[1];
    const std::string output = argv[2];
    std::set<std::string> read;
    RcFileReader disk = RcDiskFileReader();
    RcFileReader recording = [&](const std::string& path) {
        std::optional<std::string> text = disk(path);
        if (text)
            read.insert(path);
        return text;
    };
    std::vector<RcResource> resources;
    try {
        resources = CompileResourceScript(script, recording);
    } catch (const RcError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    std::ostringstream module;
    WriteResourceModule(module, resources, BaseName(script));
    if (!WriteFile(output, module.str())) {
        std::cerr << output << ": cannot write the output\n";
        return 1;
    }
    if (argc == 4) {
        std::string rule = DepfilePath(output) + ":";
        for (const std::string& path : read)
            rule += " " + DepfilePath(path);
        if (!WriteFile(argv[3], rule + "\n")) {
            std::cerr << argv[3] << ": cannot write the depfile\n";
            return 1;
        }
    }
    return 0;
}
