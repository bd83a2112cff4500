/*
 * Runs the HTTP code against local servers that answer with prepared bytes, first directly from
 * C++ and then through scripts. The Http tests cover framing, the exact bytes of requests, silence
 * and header fields, and a Download test covers redirects. Fetch drives one download by polling
 * until it is no longer under way, and reduces the outcome to its content or "failed". The
 * DownloadScript tests start scripts that know the server's address as site, and compare what they
 * print. Paths that begin with "/stall" keep their connection open, which gives the tests a
 * download that does not finish.
 */
#include <gtest/gtest.h>

#include "natives/network/http_query.h"
#include "natives/network/stream_download.h"
#include "tests/natives/network/http_server.h"
#include "tests/runner/native_library.h"
#include "tests/runner/script_host.h"
#include "tests/support/temp_folder.h"

namespace natives {
namespace {

using namespace std::string_literals;
using test::HttpServer;

// The header is still open here. A blank line has to follow before a body can start, so this text
// alone is a broken answer.
const std::string kOk = "HTTP/1.1 200 OK\r\n";
// The capital letter checks that the name of the coding is compared without regard to case.
const std::string kChunked = kOk + "Transfer-Encoding: Chunked\r\n\r\n";

// The length is counted from the string's size, so a body may contain zero bytes.
std::string Page(const std::string& body) {
    return kOk + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

std::string Redirect(const std::string& location) { return "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\n\r\n"; }

// The content, or "failed".
std::string Fetch(const std::string& url, const std::string& extra = {}, const char* method = "GET") {
    // What extra means depends on the method: with GET it is sent as the referrer, with POST as
    // the form.
    StreamDownload download(url, extra, method);
    while (download.Poll() == StreamDownload::kContinue) std::this_thread::yield();
    // The content is copied into a string because the download is gone once the function returns.
    return download.Status() == StreamDownload::kComplete ? std::string(download.Content()) : "failed";
}

TEST(Http, ReadsEachFramingAndFailsOnABrokenOne) {
    const std::string large(100'000, 'x');
    // In the first case the length is 3, so "beyond" must be left out. Chunk sizes are
    // hexadecimal, so A announces ten bytes, and what follows the semicolon is skipped. A header
    // line of 10,000 bytes is accepted and one of 1,048,576 is not. The length of twenty nines
    // does not fit into 64 bits and must fail rather than wrap round to a small number.
    const std::pair<std::string, std::string> cases[] = {
        {Page("a\0b"s) + "beyond", "a\0b"s},
        {Page(""), ""},
        {Page(large), large},
        {kOk + "\r\nuntil closed", "until closed"},
        {"no protocol\r\n\r\nbody", "body"},
        {kChunked + "5;name=value\r\nhello\r\nA\r\n0123456789\r\n0\r\n\r\n", "hello0123456789"},
        {kOk + "Long: " + std::string(10'000, 'h') + "\r\n\r\nbody", "body"},
        {kOk + "Endless: " + std::string(1 << 20, 'h') + "\r\n\r\nbody", "failed"},
        {kChunked + "5\r\nhello\r\nxyz\r\n", "failed"},
        {kChunked + "5\r\nhel", "failed"},
        {kOk + "Content-Length: 99999999999999999999\r\n\r\nshort", "failed"},
        {kOk, "failed"},
        {"", "failed"},
    };
    for (const auto& [answer, content] : cases) {
        // Url() has no path here, so the client itself must ask for "/" to get the answer.
        const HttpServer server{{"/", answer}};
        // Some answers are up to a megabyte long, so a failure shows just their beginning.
        EXPECT_EQ(Fetch(server.Url()), content) << answer.substr(0, 80);
    }
}

TEST(Http, SendsWholeRequestsAndNoForgedLines) {
    HttpServer server{{"/a?b=1", Page("got")}, {"/form", Page("posted")}};
    const std::string agent(kDefaultUserAgent);

    // substr(4) cuts off "http", which leaves the address with its scheme in capitals. The
    // fragment must not reach the server, while the query must.
    EXPECT_EQ(Fetch("HTTP" + server.Url("/a?b=1#fragment").substr(4), "here"), "got");
    EXPECT_EQ(server.LastRequest(),
              "GET /a?b=1 HTTP/1.1\r\nUser-Agent: " + agent +
                  "\r\nAccept: */*\r\nHost: 127.0.0.1\r\nReferer: here\r\nConnection: close\r\n\r\n");

    // 5 bytes of "text=", 2 of the line break and 4,999,993 of filling make the 5,000,000 that the
    // header must announce. The line break is legal inside a body and has to arrive unchanged.
    const std::string form = "text=\r\n" + std::string(4'999'993, 'x');
    EXPECT_EQ(Fetch(server.Url("/form"), form, "POST"), "posted");
    // EXPECT_EQ would print both texts of five megabytes on a mismatch.
    EXPECT_TRUE(server.LastRequest() ==
                "POST /form HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: " + agent +
                    "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: 5000000\r\n\r\n" + form);

    // CR LF, LF alone and CR alone are tried in three different arguments. A line break that got
    // through would start a header line of its own.
    EXPECT_FALSE(CreateHttpRequest("GET", server.Url("/\r\nForged: 1"), ""));
    EXPECT_FALSE(CreateHttpRequest("GET", server.Url(), "a\nForged: 1"));
    EXPECT_FALSE(CreateHttpRequest("POST", server.Url(), "", "a\rForged: 1"));
    // Methods are case-sensitive in HTTP, so the small letters are refused and not converted.
    EXPECT_FALSE(CreateHttpRequest("get", server.Url(), ""));
    EXPECT_FALSE(CreateHttpRequest("GET", "ftp://127.0.0.1/", ""));
}

TEST(Http, FailsWhenTheServerFallsSilent) {
    // The silence begins within the header, within a body of known length, before the first chunk,
    // and within a body that ends with the connection. In the last case silence must not be taken
    // for the end.
    for (const std::string& answer : {kOk, kOk + "Content-Length: 9\r\n\r\npart", kChunked, kOk + "\r\npart"}) {
        const HttpServer server{{"/stall", answer}};
        // Connecting and sending have the usual limit. The query alone gets the short one of 50,
        // so the test does not wait long for its four failures.
        auto connection = platform::Connect("127.0.0.1", server.Port(), mynetwork::kMaxSilenceMs);
        connection->Send("GET /stall HTTP/1.1\r\n\r\n", mynetwork::kMaxSilenceMs);
        mynetwork::HttpQuery query(std::move(connection), 50);
        while (!query.IsFailed() && !query.IsComplete()) query.Poll();
        EXPECT_TRUE(query.IsFailed()) << answer;
    }
}

TEST(Http, NamesAndNumbersTheHeaderFields) {
    // The version and the result code count as fields 0 and 1, so the first line with a name is
    // field 2 and the count is 5. Of two fields with the same name the later one is found. Blanks
    // before a value are dropped and those behind it stay, hence "two ". An empty field is found,
    // unlike a missing one.
    const HttpHeader header("http/1.0 404 Not Found\r\nSet: one\r\nset:\t two \r\nEmpty:\r\n\r\n");
    EXPECT_EQ(header.ResultCode(), 404);
    const std::pair<const char*, const char*> fields[] = {
        {"0", "1.0"}, {"HTTP-RESULT", "404"}, {"2", "one"}, {"Set", "two "}, {"empty", ""}, {"FIELD-COUNT", "5"}};
    for (const auto& [name, value] : fields) EXPECT_EQ(header.Field(name), value) << name;
    EXPECT_FALSE(header.Field("Missing"));
}

TEST(Download, FollowsUpToFourRedirectsThatLeadSomewhereElse) {
    // Built first, because the other server's answers contain its address.
    const HttpServer other{{"/", Page("other")}};
    // From /4 the way leads over /3, /old/x and /old/y to /end, which makes four redirects. /5
    // adds a fifth and fails. The targets "3" and "y" are relative to the folder of the address
    // they come from, so "y" becomes /old/y. The refused https address carries a usable http
    // address in its query, which must not be followed instead.
    const HttpServer server{{"/5", Redirect("/4")},
                            {"/4", Redirect("3")},
                            {"/3", Redirect("/old/x")},
                            {"/old/x", Redirect("y")},
                            {"/old/y", Redirect("/end")},
                            {"/end", Page("end")},
                            {"/", Redirect("end")},
                            {"/away", Redirect(other.Url())},
                            {"/same", Redirect("/same")},
                            {"/secure", Redirect("https://127.0.0.1/?back=" + other.Url())},
                            {"/nowhere", "HTTP/1.1 301 Moved\r\n\r\n"}};
    const std::pair<const char*, const char*> cases[] = {
        {"/4", "end"},       {"/5", "failed"},      {"", "end"},           {"/away", "other"},
        {"/same", "failed"}, {"/secure", "failed"}, {"/nowhere", "failed"}};
    for (const auto& [path, content] : cases) EXPECT_EQ(Fetch(server.Url(path)), content) << path;
}

class DownloadScript : public testing::Test {
protected:
    // The script gets the server's address as a global named site, because the port is known only
    // at run time.
    test::ScriptResult Run(const std::string& script) {
        return test::RunScript(
            "import DownloadManager; import Timer; string site = \"" + server_.Url() + "\";" + script, {},
            test::RegisterNativeLibrary);
    }

    // /cut and /cut-chunk announce 10 and 9 bytes but send 5 before the server hangs up. /closed
    // announces nothing, so there the same hang-up is a proper end.
    HttpServer server_{{"/a", kOk + "Content-Type: text/plain\r\nContent-Length: 5\r\n\r\nfirst"},
                       {"/b", Page("second")},
                       {"/moved", Redirect("/a")},
                       {"/stall", kOk + "\r\n"},
                       {"/chunked", kChunked + "3\r\nchu\r\n4\r\nnked\r\n0\r\n\r\n"},
                       {"/closed", kOk + "\r\nuntil closed"},
                       {"/cut", kOk + "Content-Length: 10\r\n\r\nshort"},
                       {"/cut-chunk", kChunked + "9\r\nshort"},
                       {"/no-answer", ""}};
};

TEST_F(DownloadScript, ReadsEveryFramingAndFailsAtOnceWhenTheServerHangsUp) {
    // Status 2 stands for a complete download and -2 for a failed one. The five bytes that did
    // arrive from /cut are not shown: content and length are empty after a failure. The time limit
    // tells a hang-up that was noticed from one that was waited out.
    const test::ScriptResult result = Run(R"(
        function Fetch(const string path) {
            Download d = new Download(site + path);
            int status = 0;
            while ((status = d.Receive()) == Download::Continue) {}
            Print(path + " " + status + " [" + d.GetContent() + "] " + d.DownloadedLength);
        }
        function main() {
            float started = Timer::GetTickCount();
            Fetch("/a");
            Fetch("/chunked");
            Fetch("/closed");
            Fetch("/cut");
            Fetch("/cut-chunk");
            Fetch("/no-answer");
            DownloadManager manager = new DownloadManager(2, function { Print("event " + event); }, null);
            manager.AddDownload(site + "/cut");
            manager.WaitComplete();
            Print(Timer::GetTickCount() - started < 10000.0);
        })");
    EXPECT_EQ(result.output,
              "/a 2 [first] 5\n/chunked 2 [chunked] 7\n/closed 2 [until closed] 12\n/cut -2 [] 0\n"
              "/cut-chunk -2 [] 0\n/no-answer -2 [] 0\nevent 1\nevent 3\n1\n")
        << result.log;
}

TEST_F(DownloadScript, ReceivesSavesAndAborts) {
    const test::TempFolder folder;
    // The number 210 is the result code 200 plus twice the length 5. InitialUrl keeps the address
    // asked for, while TargetUrl follows the redirect. After Abort, Receive answers -2 where it
    // answered 0 before.
    const test::ScriptResult result = Run("string file = \"" + folder.Path("page") + R"(";
        function main() {
            Download d = new Download(site + "/moved", "from");
            while (d.Receive() == Download::Continue) {}
            Print(d.GetContent() + " " + d.ContentType + " " + d.Referrer + " " + d.GetHeaderField("content-length"));
            Print(d.ResultCode + d.ContentLength + d.DownloadedLength);
            Print(d.InitialUrl == site + "/moved" && d.TargetUrl == site + "/a");
            d.SaveContent(file);

            d = new Download(site + "/stall");
            Print(d.Receive());
            d.Abort();
            Print(d.Receive());
        })");
    EXPECT_EQ(result.output, "first text/plain from 5\n210\n1\n0\n-2\n") << result.log;
    EXPECT_EQ(folder.Read("page"), "first");
}

TEST_F(DownloadScript, ManagerReportsEventsToADelegateThatKeepsAndAddsDownloads) {
    // A capacity of 0 becomes 1. The other numbers are ten times the event plus the queue index:
    // 10 and 20 come from /a, 11 and 21 from /b, which the delegate adds, and 30 from the refused
    // address. The delegate calls Receive and WaitComplete while an event is being reported, and
    // no event may be reported twice because of it. The kept download still has its content after
    // the manager is gone.
    const test::ScriptResult result = Run(R"(
        DownloadManager manager = null;
        Download kept = null;
        function OnEvent(int event, Download download, var args) {
            Print(event * 10 + download.QueueIndex);
            download.Receive();
            manager.WaitComplete();
            if (event != Download::HeaderComplete || kept != null) return;
            kept = download;
            manager.AddDownload(site + "/b");
        }
        function main() {
            manager = new DownloadManager(0, OnEvent, null);
            Print(manager.Capacity);
            manager.AddDownload(site + "/a");
            manager.AddDownload("ftp://nowhere");
            manager.WaitComplete();
            Print(manager.Size);
            manager = null;
            Print(kept.GetContent());
        })");
    EXPECT_EQ(result.output, "1\n10\n20\n11\n21\n30\n0\nfirst\n") << result.log;
}

TEST_F(DownloadScript, ManagerRunsSeveralAtOnce) {
    // The two stalled downloads stay under way, so both numbers are 2. /a takes the third place
    // and has left it again by the time AddDownload returns.
    const test::ScriptResult result = Run(R"(
        function main() {
            DownloadManager manager = new DownloadManager(3, function {}, null);
            manager.AddDownload(site + "/stall");
            manager.AddDownload(site + "/stall");
            Print(manager.CheckComplete());
            manager.AddDownload(site + "/a");
            Print(manager.Size);
        })");
    EXPECT_EQ(result.output, "2\n2\n") << result.log;
}

}  // namespace
}  // namespace natives
