// Writes every example as a taon file with its commentary into the folder given as argument.
#include <filesystem>
#include <iostream>

#include "documents/commentary.h"
#include "examples/example.h"
#include "model/errors.h"

int main(int argc, char** argv)
{
    using namespace taon;
    if (argc != 2) {
        std::cerr << "usage: make_examples FOLDER\n";
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        for (const Example& example : Examples()) {
            const std::string taonFile = (std::filesystem::path(argv[1]) / (example.name + ".tao")).string();
            WriteTaonFile(taonFile, ExampleRecord(example));
            WriteCommentary(CommentName(taonFile), ExampleCommentary(example), taonFile);
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
