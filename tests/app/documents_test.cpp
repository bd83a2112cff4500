// Holds the documents to what they say. They have three kinds of fenced blocks that matter here:
//
//     ```zarvel               declarations, which the global scope must accept
//     ```console              lines typed in the expression scope, each after "> " and followed by its answer
//     ```text members NAME    the declaration of a class. With TOVIX_UPDATE_DOCUMENTS set, it is written anew

#include <fstream>
#include <regex>
#include <sstream>

#include "runtime/zcl_string.h"
#include "tests/app/calculator_fixture.h"
#include "ziltools.h"

namespace test {
namespace {

constexpr std::string_view kFence = "```";
constexpr std::string_view kMembers = "text members ";

// The prose has no kind.
struct Block {
    std::optional<std::string> kind;
    std::string text;
};

std::string PathOf(const std::string& document) { return TOVIX_SOURCE_DIR "/" + document; }

std::vector<Block> ReadBlocks(const std::string& document) {
    std::vector<Block> blocks(1);
    std::ifstream file(PathOf(document));
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(kFence)) {
            blocks.back().text += line + '\n';
        } else {
            // The block before decides what a fence is: after prose it opens a block, after a
            // block with a kind it closes that one. Prose, a console block and prose again thus
            // become three entries.
            blocks.push_back({blocks.back().kind ? std::nullopt : std::optional(line.substr(kFence.size())), ""});
        }
    }
    return blocks;
}

void WriteBlocks(const std::string& document, const std::vector<Block>& blocks) {
    std::ofstream file(PathOf(document));
    for (const Block& block : blocks) {
        if (block.kind) file << kFence << *block.kind << '\n';
        // The text has to end with a line break, or the closing fence would not start a line of
        // its own.
        file << block.text;
        if (block.kind) file << kFence << '\n';
    }
}

// One member a line, without documentation tags.
std::string MembersOf(ZILState* state, NTLTypeProc proc) {
    ZCLString appended;
    NTLDeclBuffer buffer{&appended, state};
    void* returned = nullptr;
    proc(nullptr, NTL_GetDeclString, 0, &buffer, &returned);
    // A proc answers in one of two ways: with a text of its own, or by appending to the buffer.
    std::string text = returned ? static_cast<const char*>(returned) : appended.text;
    // The order matters: tags go first, since their text may hold blanks and semicolons, and runs
    // of blanks shrink to one before the later patterns look for a single blank. A tag followed by
    // "int  F (int a);" ends up as "int F(int a);" and a line break.
    const std::pair<const char*, const char*> rewrites[] = {
        {R"(\["([^"\\]|\\.)*"\])", ""}, {R"(\s+)", " "}, {R"( \()", "("}, {"^ ", ""}, {"; ?", ";\n"}};
    for (const auto& [from, to] : rewrites) text = std::regex_replace(text, std::regex(from), to);
    return text;
}

class Document : public CalculatorTest, public testing::WithParamInterface<const char*> {
protected:
    void Replay(const std::string& transcript) {
        std::istringstream lines(transcript);
        std::string replayed;
        for (std::string line; std::getline(lines, line);) {
            // Old answers are dropped and the lines asked again, so a wrong, missing or extra line
            // in the transcript fails the comparison.
            if (line.starts_with("> ")) replayed += line + '\n' + Answer(line.substr(2)) + '\n';
        }
        EXPECT_EQ(replayed, transcript);
    }
};

TEST_P(Document, HasExamplesThatWork) {
    int examples = 0;
    // The blocks share one calculator and run in order, so an example can use what an earlier
    // block declared.
    for (const Block& block : ReadBlocks(GetParam())) {
        if (block.kind == "zarvel") {
            EXPECT_EQ(Answer(block.text, Scope::kGlobal), "OK") << block.text;
        } else if (block.kind == "console") {
            Replay(block.text);
            ++examples;
        }
    }
    // Catches a document that could not be read or has lost its console blocks.
    EXPECT_GT(examples, 0);
}

INSTANTIATE_TEST_SUITE_P(Each, Document, testing::Values("README.md", "docs/language.md", "docs/classes.md"));

using ClassReference = CalculatorTest;

TEST_F(ClassReference, ListsEveryClassAsItDeclaresItself) {
    const std::string document = "docs/classes.md";
    const bool update = std::getenv("TOVIX_UPDATE_DOCUMENTS");
    ZILState* state = Calculator().manager.GetRuntime();
    std::vector<Block> blocks = ReadBlocks(document);

    for (const ZILNativeTypeEntry& type : state->native_types) {
        const auto block = std::ranges::find(blocks, std::string(kMembers) + type.name, &Block::kind);
        // A missing block ends the test before anything is written, so a new class needs its empty
        // block put into the document by hand.
        ASSERT_NE(block, blocks.end()) << type.name << " is missing";
        if (update) block->text = MembersOf(state, type.proc);
        EXPECT_EQ(block->text, MembersOf(state, type.proc)) << type.name;
    }
    if (update) WriteBlocks(document, blocks);
}

}  // namespace
}  // namespace test
