#pragma once
// HTTP GET of a text document or a picture, awaited from a routine:
//
//   engine::WebRequest request = engine::WebRequest::Get(url);
//   co_await request.Send();
//   if (request.result() == engine::WebRequest::Result::Success) Use(request.text());
//
// Transfers run on one shared network thread; their completion is posted to
// the main thread, so results change only between frames and a routine
// resumes in the routine phase of the frame that received them. A request
// whose owner goes away (the WebRequest is destroyed, its routine stopped or
// its component destroyed) is cancelled; nothing ever completes into it.
//
// Only http:// and https:// addresses are fetched (redirects included, at most
// kMaxRedirects); TLS peers are verified against the system's certificates.
// Anything else fails as a ConnectionError without touching the network, and,
// like every other outcome, arrives in a later frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/routine.h"

namespace engine {

class Texture2D;

class WebRequest {
 public:
  enum class Result {
    InProgress,           // not sent yet, or not finished
    Success,              // a 2xx answer (and, for pictures, one that decoded)
    ConnectionError,      // no answer: refused, name unknown, timeout, body over its cap, bad address
    ProtocolError,        // the server answered with an error status (4xx, 5xx)
    DataProcessingError,  // an answer arrived but its body is not what was asked for (a picture that does not decode)
  };

  // Limits taken by each request when it is created. Tests shorten the times.
  struct Limits {
    double connectSeconds = 10;
    double totalSeconds = 30;  // wall-clock, from the start of the transfer
    size_t maxTextBytes = 2u * 1024 * 1024;
    size_t maxImageBytes = 16u * 1024 * 1024;
  };
  static constexpr int kMaxRedirects = 5;
  static Limits& defaults();

  static WebRequest Get(std::string_view url);
  // The body is decoded as PNG or JPEG (at most 4096 x 4096) into texture().
  static WebRequest GetTexture(std::string_view url);

  WebRequest();  // an empty request: Send() fails at once
  WebRequest(WebRequest&& other) noexcept;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest();  // cancels a transfer still in flight

  struct State;

  // What `co_await request.Send()` waits on; polled once per frame.
  class Awaiter : public PollAwaiter {
   public:
    bool IsDone() const override;

   private:
    friend class WebRequest;
    explicit Awaiter(std::shared_ptr<State> state) : state_(std::move(state)) {}
    std::shared_ptr<State> state_;
  };

  // Starts the transfer (only the first call does) and returns the awaitable.
  Awaiter Send();

  bool isDone() const;
  Result result() const;
  // Why it failed ("HTTP/1.1 404 Not Found", "Couldn't connect to server: ..."); empty on success.
  const std::string& error() const;
  // The last HTTP status received, 0 when none arrived.
  long responseCode() const;
  const std::string& url() const;
  // The body as received (text requests and pictures alike).
  const std::string& text() const;
  std::span<const uint8_t> data() const;
  // The decoded picture of a successful GetTexture, else null.
  std::shared_ptr<Texture2D> texture() const;

  // Cancels a transfer in flight and drops the body. The request stays
  // readable (isDone, result) but holds nothing more.
  void Dispose();

  // Whether Send() would fetch this address at all: http:// or https://
  // (any case) with a host, and no spaces or control characters.
  static bool IsFetchableUrl(std::string_view url);

  // Stops the network thread: every transfer in flight is cancelled and never
  // completes, the thread is joined. The next Send() starts it again. The game
  // calls this before it exits (a fresh run in tests calls it too).
  static void ShutdownNetwork();
  // Transfers started and not yet completed or cancelled (diagnostics, tests).
  static int pendingCount();

 private:
  enum class Kind { Text, Texture };
  WebRequest(std::string_view url, Kind kind);
  std::shared_ptr<State> state_;
};

}  // namespace engine
