/*
 * Checks files and stream buffers against real files, pipes and devices in a temporary folder. The
 * fixture keeps one file object that is reopened again and again, so the tests also cover what a
 * failed or repeated open leaves behind. The binary flag decides what ends a line and whether CR
 * LF is turned into LF. Writes are buffered, so a failing device may show itself only at a flush,
 * a seek or the closing.
 */
#include "foundation/file.h"

#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"

namespace ZTools {
namespace {

using namespace std::literals;
using testing::ElementsAre;

class File : public testing::Test {
protected:
    void OpenWith(std::string_view content, int mode, bool binary) {
        // Closing first matters because opening an open file fails. The result is ignored, since
        // on the first call nothing is open.
        file_.Close();
        ASSERT_EQ(file_.Open(ZPath(folder_.Write("file", content)), mode, binary), kOk);
    }

    // Ends with what the failing read left.
    std::vector<std::string> Lines(std::string_view content, bool binary) {
        OpenWith(content, ZFile::kRead, binary);
        std::vector<std::string> lines;
        ZString line;
        // The push also runs after the failing read. A last line without a line end arrives
        // together with kErrReadFailed, and after a final line end an empty string is left.
        for (int code = kOk; code != kErrReadFailed; lines.push_back(line.Str())) code = file_.ReadString(line, true);
        return lines;
    }

    test::TempFolder folder_;
    ZFile file_;
    ZString text_;
};

TEST_F(File, ReadsLines) {
    EXPECT_THAT(Lines("a\r\nb\rc\nd", true), ElementsAre("a", "b", "c", "d"));
    // In text mode a lone CR is ordinary content, even as the last byte, while in binary mode it
    // ends a line.
    EXPECT_THAT(Lines("a\r\nb\rc\nd\r", false), ElementsAre("a", "b\rc", "d\r"));
    // With 4095 characters before it, the CR is byte 4096 and the LF byte 4097, so a buffer of
    // 4096 bytes would split the pair.
    const std::string fills_a_buffer(4095, 'x');
    for (bool binary : {false, true}) {
        // A NUL stays inside its line, and the byte FF must not be taken for the end of the file.
        EXPECT_THAT(Lines("a\0b\n\n\xFF\n"sv, binary), ElementsAre("a\0b"s, "", "\xFF", ""));
        EXPECT_THAT(Lines(fills_a_buffer + "\r\ny", binary), ElementsAre(fills_a_buffer, "y"));
    }
}

TEST_F(File, ReadsTheRestFromAnyPosition) {
    OpenWith("skip a\r\nb", ZFile::kRead, false);
    file_.SetPosition(5);
    // The length counts the nine bytes on disk, with the CR that text mode drops when reading.
    EXPECT_EQ(file_.GetLength(), 9);
    EXPECT_EQ(file_.ReadString(text_, false), kOk);
    EXPECT_EQ(text_, "a\nb");
    EXPECT_TRUE(file_.IsEOF());
    file_.SetPosition(100);
    EXPECT_FALSE(file_.IsEOF());
    EXPECT_EQ(file_.ReadString(text_, false), kOk);
    EXPECT_EQ(text_, "");
}

TEST_F(File, MixesReadingAndWritingAndClosesWhenDestroyed) {
    OpenWith("one\ntwo\nend", ZFile::kReadWriteExisting, false);
    file_.ReadString(text_, true);
    // The write starts right after the line just read and has the length of the old line, so "end"
    // stays intact. The C library wants a seek between reading and writing, which callers of ZFile
    // need not make.
    EXPECT_EQ(file_.WriteString("TWO", true), kOk);
    file_.ReadString(text_, false);
    EXPECT_EQ(text_, "end");
    {
        ZFile appender;
        appender.Open(ZPath(folder_.Path("file")), ZFile::kAppend, false);
        appender.WriteString("!", false);
    }
    EXPECT_EQ(folder_.Read("file"), "one\nTWO\nend!");
}

TEST_F(File, AFailedOpenLeavesItClosedAndHarmless) {
    const ZPath path(folder_.Path("file"));
    OpenWith("text", ZFile::kRead, true);
    // An open on a file that is already open fails and closes it too, so the Close further down
    // finds nothing to close.
    EXPECT_EQ(file_.Open(path, ZFile::kRead, true), kErrAlreadyOpen);
    EXPECT_EQ(file_.Open(path, 6, true), kErrIllegalParameter);
    EXPECT_EQ(file_.Open(ZPath(folder_.Path("missing")), ZFile::kRead, true), kErrOpenFailed);
    EXPECT_EQ(file_.Open(ZPath(folder_.Path()), ZFile::kRead, true), kErrOpenFailed);

    EXPECT_EQ(file_.Close(), kErrNotOpen);
    EXPECT_EQ(file_.ReadString(text_, true), kErrReadFailed);
    EXPECT_EQ(file_.ReadString(text_, false), kOk);
    EXPECT_EQ(file_.WriteString("", true), kErrWriteFailed);
    EXPECT_EQ(file_.GetLength() + file_.GetPosition() + file_.Flush(), 0);
    EXPECT_TRUE(file_.IsEOF());
}

TEST_F(File, ReportsWhatCouldNotBeMoved) {
    OpenWith("", ZFile::kRead, false);
    EXPECT_EQ(file_.WriteString("", true), kErrWriteFailed);
    EXPECT_EQ(file_.Close(), kOk);

    OpenWith("", ZFile::kWrite, false);
    EXPECT_EQ(file_.ReadString(text_, true), kErrReadFailed);
    EXPECT_TRUE(file_.IsEOF());
    EXPECT_EQ(file_.Close(), kOk);

    ASSERT_EQ(file_.Open(ZPath("/dev/full"), ZFile::kWrite, true), kOk);
    file_.WriteString("buffered, then lost in a seek", false);
    // /dev/full refuses data for want of space, but buffered text meets that only when the seek
    // pushes it out. Close still has to report the loss.
    file_.SetPosition(0);
    EXPECT_EQ(file_.Close(), kErrCloseFailed);
    EXPECT_EQ(file_.Close(), kErrNotOpen);

    // Flush answers what the C library answers.
    OpenWith("", ZFile::kWrite, true);
    file_.WriteString("kept", false);
    EXPECT_EQ(file_.Flush(), 0);
    ASSERT_EQ(file_.Open(ZPath("/dev/full"), ZFile::kAppend, true), kErrAlreadyOpen);
    ASSERT_EQ(file_.Open(ZPath("/dev/full"), ZFile::kAppend, true), kOk);
    file_.WriteString("lost", false);
    EXPECT_EQ(file_.Flush(), EOF);
    EXPECT_EQ(file_.Close(), kErrCloseFailed);
    EXPECT_EQ(folder_.Read("file"), "kept");
}

// Opening a pipe that no other program writes to, or a device, would wait for ever.
TEST_F(File, RefusesToReadWhatIsNoFileAndNeverWaits) {
    // If an open blocks, SIGALRM ends the test program after 60 seconds instead of letting it
    // hang.
    alarm(60);
    ASSERT_EQ(mkfifo(folder_.Path("pipe").c_str(), 0600), 0);
    for (const std::string& path : {folder_.Path("pipe"), "/dev/zero"s}) {
        EXPECT_FALSE(ZFile::Exists(ZPath(path))) << path;
        for (int mode : {ZFile::kRead, ZFile::kReadWriteExisting, ZFile::kReadWriteAppend}) {
            EXPECT_EQ(file_.Open(ZPath(path), mode, true), kErrOpenFailed) << path << " " << mode;
        }
    }
    // Writing alone may go to a device, or to a pipe that a program reads.
    EXPECT_EQ(file_.Open(ZPath(folder_.Path("pipe")), ZFile::kWrite, true), kErrOpenFailed);
    ASSERT_EQ(file_.Open(ZPath("/dev/null"), ZFile::kWrite, true), kOk);
    EXPECT_EQ(file_.WriteString("gone", true), kOk);
    EXPECT_EQ(file_.Close(), kOk);
    alarm(0);
}

TEST_F(File, CopiesIntoABuffer) {
    OpenWith(std::string(5000, 'x'), ZFile::kRead, true);
    ZStreamBuffer buffer;
    EXPECT_EQ(buffer.CopyFrom(file_, -1), 0);
    EXPECT_EQ(buffer.CopyFrom(file_, 100), 100);
    EXPECT_EQ(buffer.CopyFrom(file_, 10000), 4900);
    EXPECT_EQ(buffer.View(), std::string(5000, 'x'));
}

TEST(StreamBuffer, AppendsAndReadsWithinItsData) {
    ZStreamBuffer buffer;
    char bytes[10] = {};
    EXPECT_EQ(buffer.GetData(), nullptr);
    buffer.Write("abcd", 4);
    buffer.SetPosition(1);
    // A write appends at the end and leaves the read position at 1. Counts of -1 move nothing, so
    // the order in which the sum is evaluated does not matter.
    EXPECT_EQ(buffer.Write("e", 1) + buffer.Write("f", -1) + buffer.Read(bytes, -1), 1);
    EXPECT_EQ(buffer.Read(bytes, 10), 4);
    EXPECT_STREQ(bytes, "bcde");
    // Shrinking cuts the data to "ab" and pulls the position back from 5 to 2.
    EXPECT_EQ(buffer.Reallocate(2), kOk);
    EXPECT_EQ(buffer.View(), "ab");
    EXPECT_EQ(buffer.GetPosition(), 2);
    EXPECT_EQ(buffer.Clear(), kOk);
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_EQ(buffer.GetLength() + buffer.GetPosition() + buffer.GetCapacity(), 0);
}

TEST(StreamBuffer, GrowsByWholeStepsBeyondEachWrite) {
    const std::string bytes(5000, 'x');
    const struct {
        int step;
        std::vector<int> writes;
        int capacity;
    } cases[] = {
        {1024, {100}, 1024},  {1024, {1024}, 2048}, {1024, {1000, 24}, 1024}, {1024, {1000, 25}, 2048},
        {1024, {4097}, 5120}, {0, {3}, 4},          {-5, {1, 1}, 2},
    };
    for (const auto& row : cases) {
        ZStreamBuffer buffer(row.step);
        // A write that does not fit raises the capacity to the next multiple of the step above the
        // new length. So 1024 bytes at once give 2048, while 1000 and then 24 just fill 1024.
        // Steps of 0 and -5 act as 1: three bytes give 4.
        for (int count : row.writes) EXPECT_EQ(buffer.Write(bytes.data(), count), count);
        EXPECT_EQ(buffer.GetCapacity(), row.capacity) << "row " << &row - cases;
    }
}

}  // namespace
}  // namespace ZTools
