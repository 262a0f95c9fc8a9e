// qvxrc: compiles a resource script into a C++ source of resource data.
//   qvxrc <script.rc> <output.cpp>
// A fault in the script is reported as "file:line: message" and fails the build.
#include "platform/rc/RcError.h"
#include "platform/rc/RcModuleWriter.h"
#include "platform/rc/RcParser.h"
#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

std::string BaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: qvxrc <script.rc> <output.cpp>\n";
        return 2;
    }
    const std::string script = argv[1];
    const std::string output = argv[2];
    std::vector<RcResource> resources;
    try {
        resources = CompileResourceScript(script, RcDiskFileReader());
    } catch (const RcError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    // Written aside and renamed, so a failed run never leaves a half module that looks up to date.
    const std::string temporary = output + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        WriteResourceModule(out, resources, BaseName(script));
        out.close();
        if (!out) {
            std::cerr << output << ": cannot write the output\n";
            std::remove(temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::cerr << output << ": cannot write the output\n";
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
