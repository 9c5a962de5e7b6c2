#pragma once
// Internal: the one network thread behind WebRequest. Main thread only, except
// where noted; the thread itself never touches a WebRequest, it only posts
// finished outcomes to the main-thread queue.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/data/image_codec.h"
#include "platform/net/web_request.h"

namespace engine::net {

struct Outcome {
  WebRequest::Result result = WebRequest::Result::ConnectionError;
  std::string error;
  long responseCode = 0;
  std::string body;
  std::optional<ImageRGBA> image;  // a decoded picture, for picture requests
};

struct Job {
  std::string url;
  bool picture = false;
  WebRequest::Limits limits;
  // Set by the main thread when the request goes away; read by the thread.
  std::shared_ptr<std::atomic<bool>> cancelled;
  // Runs on the main thread, through the main-thread queue.
  std::function<void(Outcome)> complete;
};

// Queues a transfer, starting the thread when needed.
void Submit(Job job);
// Makes the thread notice a cancelled flag at once rather than at its next poll.
void Wake();
// Cancels every transfer and joins the thread (no-op when it is not running).
void Shutdown();
int PendingCount();

// Whether the address may be fetched at all: http:// or https:// (any case),
// a host after it, no whitespace or control characters. Shared with the
// checks of downloaded links.
bool IsFetchableUrl(std::string_view url);

}  // namespace engine::net
