// HTTP requests against a server on 127.0.0.1 inside the test: results and
// their errors, caps, timeouts, refused addresses, pictures, and requests whose
// owner goes away while they are in flight.
#include "platform/net/web_request.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/all.h"
#include "platform/data/image_codec.h"
#include "platform/net/curl_library.h"
#include "platform/render/texture2d.h"
#include "tests/support/headless.h"
#include "tests/support/local_http.h"
#include "tests/support/test_png.h"

using engine::WebRequest;
using Result = WebRequest::Result;

namespace {

// What a routine saw of its request. The fetcher and the test share it through a shared_ptr, so it
// can still be read after the component is destroyed. A routine that is never resumed leaves
// finished false and result at InProgress.
struct Seen {
  bool finished = false;
  Result result = Result::InProgress;
  std::string error;
  long code = 0;
  std::string text;
  std::shared_ptr<engine::Texture2D> texture;
};

// Fetches one address from a routine, as the game's components do.
class Fetcher : public engine::Component {
 public:
  std::shared_ptr<Seen> seen = std::make_shared<Seen>();
  void Fetch(std::string url, bool picture) { StartRoutine(Run(std::move(url), picture, seen)); }

 private:
  // The parameters are taken by value because a coroutine keeps its own copies in its frame.
  // References would dangle once Fetch returns, which happens at the first suspension. Being
  // static, the routine reaches the record through its own shared_ptr and never through the
  // component.
  static engine::Routine Run(std::string url, bool picture, std::shared_ptr<Seen> seen) {
    WebRequest request = picture ? WebRequest::GetTexture(url) : WebRequest::Get(url);
    co_await request.Send();
    // Nothing suspends between this line and the end, so a test that finds finished set between
    // frames also finds the other fields filled in. They are copied before Dispose, while the
    // request still holds its answer.
    seen->finished = true;
    seen->result = request.result();
    seen->error = request.error();
    seen->code = request.responseCode();
    seen->text = request.text();
    seen->texture = request.texture();
    request.Dispose();
  }
};

// Encodes an opaque picture whose red value is the byte offset of the pixel modulo 251, so a
// decoded pixel tells where it came from. With w = 3, pixel (1, 0) starts at byte 4 and has red 4,
// while (1, 1) starts at byte 16 and has red 16.
std::string Png(int w, int h) {
  engine::ImageRGBA img{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h * 4), 0)};
  for (size_t i = 0; i < img.pixels.size(); i += 4) {
    img.pixels[i] = static_cast<uint8_t>(i % 251);
    img.pixels[i + 3] = 255;
  }
  const auto bytes = engine::EncodePng(img);
  return {bytes.begin(), bytes.end()};
}

// Gives each test a local server and a scene in which routines can run. The limits are state
// shared by all requests, so they are saved before a test lowers them and put back afterwards;
// otherwise a cap of one test would apply in the next.
class WebRequestTest : public test::Headless {
 protected:
  void SetUp() override {
    Headless::SetUp();
    saved_ = WebRequest::defaults();
    ASSERT_TRUE(http_.running());
    StartScene([] {});
  }
  void TearDown() override {
    http_.Release();
    WebRequest::defaults() = saved_;
    Headless::TearDown();
  }

  // Creates a new object for each request, so several can be in flight together, and returns the
  // record at once, normally before it is filled.
  std::shared_ptr<Seen> Fetch(const std::string& url, bool picture = false) {
    auto* f = engine::GameObject::Create("Fetcher")->AddComponent<Fetcher>();
    f->Fetch(url, picture);
    return f->seen;
  }
  // Runs frames until the routine has finished. The check is an EXPECT, so when the wait runs out
  // the test goes on with an unfinished record and its later checks fail as well.
  std::shared_ptr<Seen> FetchAndWait(const std::string& url, bool picture = false) {
    auto seen = Fetch(url, picture);
    EXPECT_TRUE(test::PumpUntil([&] { return seen->finished; })) << url;
    return seen;
  }

  test::LocalHttp http_;
  WebRequest::Limits saved_;
};

// Runs a table of addresses through the same checks. An HTTP error status is a ProtocolError that
// keeps its code, while a redirect is followed and reports the code of the page it ends at.
TEST_F(WebRequestTest, AnswersBecomeResultsWithTheirCodesAndErrors) {
  http_.Serve("/doc", {200, "{\"a\":1}", "application/json"});
  http_.Serve("/missing", {404, "nope"});
  http_.Serve("/broken", {500, "oops"});
  http_.Serve("/moved", test::Reply(302).Header("Location", "/doc"));
  // Builds a chain in which /hop0 to /hop6 each point to the next one and only /hop7 has a real
  // answer, so reaching it would take seven redirects.
  for (int i = 0; i < 7; ++i)
    http_.Serve("/hop" + std::to_string(i), test::Reply(302).Header("Location", "/hop" + std::to_string(i + 1)));
  http_.Serve("/hop7", {200, "too far"});

  struct Case {
    std::string path;
    Result result;
    long code;
    std::string text;
    std::string error;  // a fragment of it
  } cases[] = {
      {"/doc", Result::Success, 200, "{\"a\":1}", ""},
      {"/missing", Result::ProtocolError, 404, "nope", "HTTP/1.1 404 Not Found"},
      {"/broken", Result::ProtocolError, 500, "oops", "HTTP/1.1 500"},
      {"/moved", Result::Success, 200, "{\"a\":1}", ""},
      // Five redirects at most: the sixth is refused.
      {"/hop0", Result::ConnectionError, 302, "", "redirect"},
  };
  for (const Case& c : cases) {
    auto seen = FetchAndWait(http_.Url(c.path));
    EXPECT_EQ(seen->result, c.result) << c.path << ": " << seen->error;
    EXPECT_EQ(seen->code, c.code) << c.path;
    // Only a success has its text compared. For the other results the code and the error tell the
    // outcome.
    if (c.result == Result::Success) {
      EXPECT_EQ(seen->text, c.text) << c.path;
    }
    // An empty fragment means that there must be no error at all. Searching for an empty string
    // would match everything, so this case needs its own check.
    if (c.error.empty()) {
      EXPECT_EQ(seen->error, "") << c.path;
    } else {
      EXPECT_NE(seen->error.find(c.error), std::string::npos) << c.path << ": " << seen->error;
    }
  }
  // The five allowed redirects lead from /hop0 to /hop5. The answer of /hop5 is the sixth, so
  // /hop6 is never asked for and the 302 stays as the code.
  EXPECT_EQ(http_.hits("/hop6"), 0);
}

// Tests both sides of the cap: a body of exactly 65536 bytes passes, and one of 65537 fails. The
// limit is lowered first so that small bodies are enough.
TEST_F(WebRequestTest, ABodyOverItsCapFailsAsAConnectionErrorWithAClearText) {
  WebRequest::defaults().maxTextBytes = 64 * 1024;
  const std::string big(64 * 1024 + 1, 'x');
  http_.Serve("/exact", {200, std::string(64 * 1024, 'y')});
  http_.Serve("/announced", {200, big});
  // A chunked reply does not state its length up front, so here the cap can only be noticed while
  // the body is arriving.
  http_.Serve("/unannounced", test::Reply(200, big).Chunked());

  EXPECT_EQ(FetchAndWait(http_.Url("/exact"))->result, Result::Success);
  for (const char* path : {"/announced", "/unannounced"}) {
    auto seen = FetchAndWait(http_.Url(path));
    EXPECT_EQ(seen->result, Result::ConnectionError) << path;
    EXPECT_NE(seen->error.find("larger than the limit of 65536 bytes"), std::string::npos) << seen->error;
    // The part that came in before the cap was hit is not handed out as text.
    EXPECT_EQ(seen->text, "") << path;
  }
}

// Reads the limits from the copy made in SetUp, before any test body could change them. The
// request then runs with those same limits and exceeds the text cap by one byte.
TEST_F(WebRequestTest, TheShippedCapsAreTwoAndSixteenMebibytes) {
  EXPECT_EQ(saved_.maxTextBytes, 2u * 1024 * 1024);
  EXPECT_EQ(saved_.maxImageBytes, 16u * 1024 * 1024);
  EXPECT_EQ(saved_.connectSeconds, 10);
  EXPECT_EQ(saved_.totalSeconds, 30);
  http_.Serve("/two", test::Reply(200, std::string(2u * 1024 * 1024 + 1, 'z')).Chunked());
  auto seen = FetchAndWait(http_.Url("/two"));
  EXPECT_EQ(seen->result, Result::ConnectionError);
  // A cap of whole mebibytes is named in MiB, whereas the 64 KiB cap of the previous test is named
  // in bytes.
  EXPECT_NE(seen->error.find("2 MiB"), std::string::npos) << seen->error;
}

// The server holds its answer for 20 seconds and the request may take 0.4, so ending within 5
// seconds shows that the timeout ended it and not the reply.
TEST_F(WebRequestTest, AServerThatNeverAnswersEndsByTheTimeout) {
  WebRequest::defaults().totalSeconds = 0.4;
  http_.Serve("/silent", test::Reply(200, "late").Delay(20));
  const auto start = std::chrono::steady_clock::now();
  auto seen = FetchAndWait(http_.Url("/silent"));
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(seen->result, Result::ConnectionError);
  // The first letter is left out so that both "Timeout" and "timeout" match.
  EXPECT_NE(seen->error.find("imeout"), std::string::npos) << seen->error;
  EXPECT_LT(took, 5.0);
}

// Starts a second server only to get an address with a real port, then stops it so that nothing
// listens there. No HTTP answer ever arrives, which is why the code stays 0.
TEST_F(WebRequestTest, ARefusedConnectionIsAConnectionErrorWithNoCode) {
  test::LocalHttp closed;
  const std::string url = closed.Url("/doc");
  closed.Stop();
  auto seen = FetchAndWait(url);
  EXPECT_EQ(seen->result, Result::ConnectionError);
  EXPECT_EQ(seen->code, 0);
  EXPECT_FALSE(seen->error.empty());
}

// Covers other schemes, missing hosts, a space in the path and addresses without a proper scheme.
// Each must be unfinished right after the call and finished exactly one frame later, so callers
// can rely on never being answered inside Send.
TEST_F(WebRequestTest, OnlyHttpAndHttpsAreFetchedAndARefusalStillArrivesInALaterFrame) {
  const std::string port = std::to_string(http_.port());
  for (const std::string& url :
       std::vector<std::string>{"", "file:///etc/passwd", "ftp://127.0.0.1:" + port + "/doc", "gopher://127.0.0.1/",
                                "market://details?id=x", "javascript:alert(1)", "http://", "http:///doc",
                                "http://127.0.0.1:" + port + "/a b", "HTTPS//127.0.0.1/", "127.0.0.1:" + port}) {
    auto seen = Fetch(url);
    EXPECT_FALSE(seen->finished) << url;
    Frames(1);
    EXPECT_TRUE(seen->finished) << url;
    EXPECT_EQ(seen->result, Result::ConnectionError) << url;
  }
  EXPECT_EQ(http_.hits("/doc"), 0);
  EXPECT_EQ(http_.hits("/a b"), 0);
}

// Separates three outcomes: a decoded picture, a good answer whose body is no usable picture, and
// an HTTP error, which is reported as such even though its empty body could not be decoded either.
TEST_F(WebRequestTest, APictureDecodesIntoATextureAndAnythingElseIsADataProcessingError) {
  http_.Serve("/icon.png", {200, Png(3, 2), "image/png"});
  http_.Serve("/page.png", {200, "<html>captive portal</html>", "text/html"});
  // The PNG signature takes 8 bytes and the header chunk 25, so a cut at 60 leaves the dimensions
  // readable and the pixel data incomplete.
  http_.Serve("/cut.png", {200, Png(40, 40).substr(0, 60), "image/png"});
  http_.Serve("/gone.png", {404, ""});

  auto ok = FetchAndWait(http_.Url("/icon.png"), true);
  ASSERT_EQ(ok->result, Result::Success) << ok->error;
  ASSERT_TRUE(ok->texture);
  EXPECT_EQ(ok->texture->width(), 3);
  EXPECT_EQ(ok->texture->height(), 2);
  // Red 4 is the byte offset of the second pixel in the first encoded row. With the rows flipped
  // it would be 16.
  EXPECT_EQ(ok->texture->GetPixel32(1, 0).r, 4);

  for (const char* path : {"/page.png", "/cut.png"}) {
    auto seen = FetchAndWait(http_.Url(path), true);
    EXPECT_EQ(seen->result, Result::DataProcessingError) << path;
    // The code stays 200 because the transfer itself went well and only the decoding failed.
    EXPECT_EQ(seen->code, 200);
    EXPECT_FALSE(seen->texture) << path;
  }
  auto gone = FetchAndWait(http_.Url("/gone.png"), true);
  EXPECT_EQ(gone->result, Result::ProtocolError);
  EXPECT_FALSE(gone->texture);
}

// Tests the two sides of the limit: a claimed width of 4097 is refused for its size, and 4096 is
// not.
TEST_F(WebRequestTest, APictureOverTheSideLimitIsNotDecoded) {
  http_.Serve("/huge.png", {200, test::PngClaimingWidth(4097), "image/png"});
  http_.Serve("/edge.png", {200, test::PngClaimingWidth(4096), "image/png"});
  auto seen = FetchAndWait(http_.Url("/huge.png"), true);
  EXPECT_EQ(seen->result, Result::DataProcessingError);
  EXPECT_NE(seen->error.find("size out of range"), std::string::npos) << seen->error;
  EXPECT_FALSE(seen->texture);
  // At the limit the size is fine; this one then fails for its missing pixels.
  auto edge = FetchAndWait(http_.Url("/edge.png"), true);
  EXPECT_EQ(edge->result, Result::DataProcessingError);
  EXPECT_EQ(edge->error.find("size out of range"), std::string::npos) << edge->error;
}

// Each reply carries its own number, so the comparison by index also shows that no answer reached
// the wrong request.
TEST_F(WebRequestTest, ManyRequestsInFlightAtOnceAllComplete) {
  for (int i = 0; i < 12; ++i) http_.Serve("/n" + std::to_string(i), test::Reply(200, std::to_string(i)).Delay(0.05));
  std::vector<std::shared_ptr<Seen>> all;
  for (int i = 0; i < 12; ++i) all.push_back(Fetch(http_.Url("/n" + std::to_string(i))));
  ASSERT_TRUE(test::PumpUntil([&] {
    for (auto& s : all)
      if (!s->finished) return false;
    return true;
  }));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(all[static_cast<size_t>(i)]->text, std::to_string(i));
  EXPECT_EQ(WebRequest::pendingCount(), 0);
}

TEST_F(WebRequestTest, AComponentDestroyedInFlightCancelsItsRequestAndIsNeverResumed) {
  http_.Serve("/slow", test::Reply(200, "late").Delay(20));
  auto* fetcher = engine::GameObject::Create("Fetcher")->AddComponent<Fetcher>();
  // The record is copied out here because the component that holds it is destroyed below.
  auto seen = fetcher->seen;
  fetcher->Fetch(http_.Url("/slow"), false);
  // Waiting until the server has seen the request makes sure that a running transfer is cancelled,
  // not one that has yet to start.
  ASSERT_TRUE(test::PumpUntil([&] { return http_.hits("/slow") == 1; }));
  EXPECT_EQ(WebRequest::pendingCount(), 1);
  engine::Destroy(&fetcher->gameObject());
  Frames(1);
  // The transfer goes away without waiting for the server to answer.
  EXPECT_TRUE(test::PumpUntil([] { return WebRequest::pendingCount() == 0; }, 3));
  http_.Release();
  // These extra frames give a late answer the chance to resume the routine by mistake, which would
  // set finished.
  Frames(30);
  EXPECT_FALSE(seen->finished);
}

// Here the component stays alive and only its routine is stopped. That alone must end the request,
// since the request lives in the routine's frame.
TEST_F(WebRequestTest, AStoppedRoutineCancelsItsRequest) {
  http_.Serve("/slow", test::Reply(200, "late").Delay(20));
  auto* fetcher = engine::GameObject::Create("Fetcher")->AddComponent<Fetcher>();
  fetcher->Fetch(http_.Url("/slow"), false);
  ASSERT_TRUE(test::PumpUntil([&] { return http_.hits("/slow") == 1; }));
  fetcher->StopAllRoutines();
  EXPECT_TRUE(test::PumpUntil([] { return WebRequest::pendingCount() == 0; }, 3));
  EXPECT_FALSE(fetcher->seen->finished);
}

// The shutdown must return within 3 seconds although the server would answer only after 20, and it
// must leave no request pending. The waiting routine is not resumed with an error; it stays
// unfinished.
TEST_F(WebRequestTest, ShuttingDownJoinsTheNetworkWithTransfersStillInFlight) {
  http_.Serve("/slow", test::Reply(200, "late").Delay(20));
  auto seen = Fetch(http_.Url("/slow"));
  ASSERT_TRUE(test::PumpUntil([&] { return http_.hits("/slow") == 1; }));
  const auto start = std::chrono::steady_clock::now();
  WebRequest::ShutdownNetwork();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
  EXPECT_EQ(WebRequest::pendingCount(), 0);
  Frames(5);
  EXPECT_FALSE(seen->finished);
  // The next request starts the network again.
  http_.Serve("/doc", {200, "back"});
  EXPECT_EQ(FetchAndWait(http_.Url("/doc"))->text, "back");
}

// The network library is loaded by the network thread at the first request. A
// machine without it still runs the game: every download fails as one that
// could not connect, naming the library, and nothing reaches the server.
TEST_F(WebRequestTest, WithoutItsLibraryEveryRequestFailsAsAConnectionErrorNamingIt) {
  http_.Serve("/doc", {200, "here"});
  // This has to be a copy, because the function gives access to the setting itself and the
  // assignment below overwrites it.
  const std::string shipped = engine::net::CurlLibraryFile();
  // The network may already be running with the library loaded. Shutting it down first makes the
  // next request start it again and look for the file under the new name.
  WebRequest::ShutdownNetwork();
  engine::net::CurlLibraryFile() = "libcurl-not-installed.so.4";
  auto first = Fetch(http_.Url("/doc"));
  auto picture = Fetch(http_.Url("/doc"), true);
  EXPECT_FALSE(first->finished);  // answered in a later frame, like every outcome
  ASSERT_TRUE(test::PumpUntil([&] { return first->finished && picture->finished; }));
  for (const auto& seen : {first, picture}) {
    EXPECT_EQ(seen->result, Result::ConnectionError);
    EXPECT_EQ(seen->code, 0);
    EXPECT_NE(seen->error.find("the network library could not be loaded"), std::string::npos) << seen->error;
    EXPECT_NE(seen->error.find("libcurl-not-installed.so.4"), std::string::npos) << seen->error;
  }
  // A request made while the thread already knows the library is missing.
  EXPECT_EQ(FetchAndWait(http_.Url("/doc"))->result, Result::ConnectionError);
  EXPECT_EQ(WebRequest::pendingCount(), 0);
  EXPECT_EQ(http_.hits("/doc"), 0);

  // Once the library is there, the next start of the network uses it.
  WebRequest::ShutdownNetwork();
  // Putting the name back also matters to later tests, since the setting outlives this one.
  engine::net::CurlLibraryFile() = shipped;
  EXPECT_EQ(FetchAndWait(http_.Url("/doc"))->text, "here");
}

// Uses a request without the fixture, a scene or a routine: Send is called directly and its
// awaiter is only polled. ResetRun at both ends keeps state from leaking in or out.
TEST(WebRequestPlain, DisposeInFlightReleasesTheRequestAndAMovedFromOneIsEmpty) {
  engine::ResetRun();
  test::LocalHttp http;
  http.Serve("/slow", test::Reply(200, "late").Delay(20));
  WebRequest request = WebRequest::Get(http.Url("/slow"));
  auto awaiter = request.Send();
  EXPECT_FALSE(awaiter.IsDone());
  // Moves the request while its transfer is running. The new object takes over the transfer, so
  // disposing it is what brings the pending count to zero.
  WebRequest moved = std::move(request);
  EXPECT_FALSE(request.isDone());  // NOLINT(bugprone-use-after-move): a moved-from request reads empty
  EXPECT_EQ(request.text(), "");   // NOLINT(bugprone-use-after-move)
  moved.Dispose();
  EXPECT_TRUE(moved.isDone());
  // A request disposed before its answer came counts as done and failed, so code that checks it
  // afterwards does not wait forever.
  EXPECT_EQ(moved.result(), Result::ConnectionError);
  EXPECT_TRUE(test::PumpUntil([] { return WebRequest::pendingCount() == 0; }, 3));
  http.Release();
  engine::ResetRun();
}

}  // namespace
