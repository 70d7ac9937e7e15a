// profilecodec: encodes a plain Profile.xml the way Filedeck.dll reads it, or decodes one for
// editing. Plain C++: the build compiles it for the build machine and runs it on the default
// profile collection; the Windows build makes profilecodec.exe from the same source.
//
//   profilecodec encode [--key KEY] PLAIN ENCODED
//   profilecodec decode [--key KEY] ENCODED PLAIN
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "modules/Filedeck/FileCipher.h"

namespace {

// The key the program reads Profile.xml with.
constexpr char kProfileKey[] = "k9pqte";

bool ReadFile(const std::string& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int Usage()
{
    std::fprintf(stderr, "usage: profilecodec encode|decode [--key KEY] INPUT OUTPUT\n");
    return 2;
}

const char* DecodeFailure(nsFiledeck::EDecodeResult result)
{
    switch (result) {
    case nsFiledeck::EDecodeResult::NotEncoded:
        return "it is not an encoded file";
    case nsFiledeck::EDecodeResult::Truncated:
        return "it is cut short";
    default:
        return "it is damaged or was encoded with another key";
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string key = kProfileKey;
    if (args.size() == 5 && args[1] == "--key") {
        key = args[2];
        args.erase(args.begin() + 1, args.begin() + 3);
    }
    if (args.size() != 3 || (args[0] != "encode" && args[0] != "decode"))
        return Usage();

    std::vector<unsigned char> input;
    if (!ReadFile(args[1], input)) {
        std::fprintf(stderr, "profilecodec: cannot read %s\n", args[1].c_str());
        return 1;
    }
    std::vector<unsigned char> output;
    if (args[0] == "encode") {
        if (input.size() > nsFiledeck::kMaxPlainSize) {
            std::fprintf(stderr, "profilecodec: %s is too large\n", args[1].c_str());
            return 1;
        }
        output = nsFiledeck::EncodeBytes(input.data(), input.size(), key);
    } else {
        const nsFiledeck::EDecodeResult result = nsFiledeck::DecodeBytes(input.data(), input.size(), key, output);
        if (result != nsFiledeck::EDecodeResult::Ok) {
            std::fprintf(stderr, "profilecodec: cannot decode %s: %s\n", args[1].c_str(), DecodeFailure(result));
            return 1;
        }
    }
    if (!WriteFile(args[2], output)) {
        std::fprintf(stderr, "profilecodec: cannot write %s\n", args[2].c_str());
        return 1;
    }
    return 0;
}
