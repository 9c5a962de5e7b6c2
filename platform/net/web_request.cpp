/*
 * Keeps the main-thread side of an HTTP GET and passes the transfer itself to the network worker.
 * Send either submits a job or posts a refusal; both outcomes return through the main-thread queue
 * into State::Apply, which fills in what the accessors read. The request and its awaiters share
 * one State, while the completion holds it only weakly. A moved-from request has no State, which
 * the methods here allow for.
 */
#include "platform/net/web_request.h"

#include <atomic>
#include <utility>

#include "platform/core/main_thread.h"
#include "platform/net/net_worker.h"
#include "platform/render/texture2d.h"

namespace engine {

// Main thread only. The network thread holds none of this: it gets a copy of
// what it needs and a flag to watch, and hands back an Outcome.
struct WebRequest::State {
  std::string url;
  Kind kind = Kind::Text;
  Limits limits;
  bool sent = false;
  bool done = false;
  Result result = Result::InProgress;
  std::string error;
  long responseCode = 0;
  std::string body;
  std::shared_ptr<Texture2D> texture;
  std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);

  void Apply(net::Outcome o) {
    if (done) return;  // disposed meanwhile
    done = true;
    result = o.result;
    error = std::move(o.error);
    responseCode = o.responseCode;
    body = std::move(o.body);
    // A failed decode brings no image, so texture stays null. The texture is created here because
    // Apply runs on the main thread.
    if (o.image) {
      texture = Texture2D::Create(o.image->width, o.image->height);
      texture->SetRawPixels(o.image->pixels);
      texture->Apply();
    }
  }
};

namespace {
// Gives the accessors that return references something to refer to when the request was moved
// from.
const WebRequest::State& Empty() {
  static const WebRequest::State empty;
  return empty;
}
}  // namespace

WebRequest::Limits& WebRequest::defaults() {
  static Limits limits;
  return limits;
}

WebRequest WebRequest::Get(std::string_view url) { return WebRequest(url, Kind::Text); }
WebRequest WebRequest::GetTexture(std::string_view url) { return WebRequest(url, Kind::Texture); }

WebRequest::WebRequest() : state_(std::make_shared<State>()) {}

WebRequest::WebRequest(std::string_view url, Kind kind) : state_(std::make_shared<State>()) {
  state_->url = url;
  state_->kind = kind;
  // Copied now, so later changes to defaults() affect only requests created after them.
  state_->limits = defaults();
}

WebRequest::WebRequest(WebRequest&& other) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    // Dropping the pointer would not cancel the old transfer, since an awaiter may still hold that
    // State.
    Dispose();
    state_ = std::move(other.state_);
  }
  return *this;
}

WebRequest::~WebRequest() { Dispose(); }

// Dispose sets done on a sent request too, so a routine waiting on a cancelled one is not left
// polling forever.
bool WebRequest::Awaiter::IsDone() const { return !state_ || state_->done; }

WebRequest::Awaiter WebRequest::Send() {
  // A fresh State has an empty address, so a moved-from request is refused below like an empty
  // one.
  if (!state_) state_ = std::make_shared<State>();
  State& s = *state_;
  if (s.sent) return Awaiter(state_);
  s.sent = true;
  // A strong pointer here would keep the State alive until the transfer ended, even with its owner
  // gone.
  std::weak_ptr<State> weak = state_;
  auto complete = [weak](net::Outcome o) {
    if (auto st = weak.lock()) st->Apply(std::move(o));
  };
  if (!net::IsFetchableUrl(s.url)) {
    // Refused without a transfer, but still answered in a later frame like
    // every other request, so callers see one order of events.
    net::Outcome o;
    o.error = s.url.empty() ? "no address to fetch" : "only http and https addresses are fetched";
    MainThread::Post([complete, o]() mutable { complete(std::move(o)); });
    return Awaiter(state_);
  }
  net::Job job;
  job.url = s.url;
  job.picture = s.kind == Kind::Texture;
  job.limits = s.limits;
  job.cancelled = s.cancelled;
  job.complete = complete;
  net::Submit(std::move(job));
  return Awaiter(state_);
}

bool WebRequest::isDone() const { return state_ ? state_->done : false; }
WebRequest::Result WebRequest::result() const { return state_ ? state_->result : Result::InProgress; }
const std::string& WebRequest::error() const { return (state_ ? *state_ : Empty()).error; }
long WebRequest::responseCode() const { return state_ ? state_->responseCode : 0; }
const std::string& WebRequest::url() const { return (state_ ? *state_ : Empty()).url; }
const std::string& WebRequest::text() const { return (state_ ? *state_ : Empty()).body; }

// The span views the stored body and is invalid once Dispose clears it or the State goes away.
std::span<const uint8_t> WebRequest::data() const {
  const std::string& b = text();
  return {reinterpret_cast<const uint8_t*>(b.data()), b.size()};
}

std::shared_ptr<Texture2D> WebRequest::texture() const { return state_ ? state_->texture : nullptr; }

void WebRequest::Dispose() {
  if (!state_) return;
  State& s = *state_;
  // The flag is set before Wake so the woken thread finds it, and done makes Apply ignore an
  // outcome already queued. A finished request skips this block and keeps its result and error;
  // one never sent can still be sent.
  if (s.sent && !s.done) {
    s.cancelled->store(true);
    net::Wake();
    s.done = true;
    s.result = Result::ConnectionError;
    s.error = "the request was released before it finished";
  }
  s.body.clear();
  s.body.shrink_to_fit();
  // Only this reference is dropped; a texture the caller took earlier lives on.
  s.texture.reset();
}

bool WebRequest::IsFetchableUrl(std::string_view url) { return net::IsFetchableUrl(url); }
void WebRequest::ShutdownNetwork() { net::Shutdown(); }
int WebRequest::pendingCount() { return net::PendingCount(); }

}  // namespace engine
