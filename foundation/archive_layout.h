// What the start header and the table of contents of a 7z archive say about its layout, read apart from the decoder:
// the decoder neither checks the start header nor tells which block holds a file.
#pragma once

#include <cstdio>
#include <vector>

namespace ZTools {

struct ZArchiveLayout {
    static constexpr int kNoBlock = -1;

    // Reads from the start of the file; where it stands afterwards is not said.
    static ZArchiveLayout Read(std::FILE* file);

    // The signature, the major version and the checksum of the start header are as they must be.
    bool sound = false;
    // For each file of the table, in order, the block that holds its content, or kNoBlock for one without content.
    // Empty when the table is of a kind that is not read here, or holds no files.
    std::vector<int> blocks;
};

}  // namespace ZTools
