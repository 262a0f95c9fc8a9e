// Placeholder until the resource compiler lands: emits an empty resource module.
#include <cstdio>
int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    FILE* out = std::fopen(argv[2], "w");
    if (!out)
        return 1;
    std::fputs("// generated\n", out);
    std::fclose(out);
    return 0;
}
