#include "platform/net/web_request.h"

#include "platform/render/texture2d.h"

namespace engine {

struct WebRequest::State {
  std::string url;
  bool done = false;
  Result result = Result::InProgress;
  std::string error;
  long code = 0;
  std::string body;
  std::shared_ptr<Texture2D> texture;
};

WebRequest::Limits& WebRequest::defaults() {
  static Limits l;
  return l;
}
WebRequest WebRequest::Get(std::string_view url) { return WebRequest(url, Kind::Text); }
WebRequest WebRequest::GetTexture(std::string_view url) { return WebRequest(url, Kind::Texture); }
WebRequest::WebRequest() : state_(std::make_shared<State>()) {}
WebRequest::WebRequest(std::string_view url, Kind) : state_(std::make_shared<State>()) { state_->url = url; }
WebRequest::WebRequest(WebRequest&&) noexcept = default;
WebRequest& WebRequest::operator=(WebRequest&&) noexcept = default;
WebRequest::~WebRequest() = default;
bool WebRequest::Awaiter::IsDone() const { return state_->done; }
WebRequest::Awaiter WebRequest::Send() {
  state_->done = true;
  state_->result = Result::ConnectionError;
  return Awaiter(state_);
}
bool WebRequest::isDone() const { return state_->done; }
WebRequest::Result WebRequest::result() const { return state_->result; }
const std::string& WebRequest::error() const { return state_->error; }
long WebRequest::responseCode() const { return state_->code; }
const std::string& WebRequest::url() const { return state_->url; }
const std::string& WebRequest::text() const { return state_->body; }
std::span<const uint8_t> WebRequest::data() const {
  return {reinterpret_cast<const uint8_t*>(state_->body.data()), state_->body.size()};
}
std::shared_ptr<Texture2D> WebRequest::texture() const { return state_->texture; }
void WebRequest::Dispose() {}
void WebRequest::ShutdownNetwork() {}
int WebRequest::pendingCount() { return 0; }

}  // namespace engine
