#include "tests/support/local_http.h"

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/core/engine.h"

namespace test {

struct LocalHttp::Impl {
  httplib::Server server;
  std::thread thread;
  std::atomic<bool> released{false};
  mutable std::mutex mutex;
  std::map<std::string, int> hits;
  std::map<std::string, std::function<Reply()>> routes;

  void Answer(const httplib::Request& req, httplib::Response& res);
};

// One route, set before the server starts, so that paths added later never
// change the server's own tables while it runs.
void LocalHttp::Impl::Answer(const httplib::Request& req, httplib::Response& res) {
  std::function<Reply()> make;
  {
    std::lock_guard lock(mutex);
    ++hits[req.path];
    auto it = routes.find(req.path);
    if (it != routes.end()) make = it->second;
  }
  Reply r = make ? make() : Reply{404, "not found"};
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(r.delaySeconds);
  while (!released && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  res.status = r.status;
  for (auto& [k, v] : r.headers) res.set_header(k, v);
  if (r.chunked) {
    auto body = std::make_shared<std::string>(std::move(r.body));
    res.set_chunked_content_provider(r.contentType, [body](size_t offset, httplib::DataSink& sink) {
      if (offset >= body->size()) {
        sink.done();
        return true;
      }
      const size_t n = std::min<size_t>(64 * 1024, body->size() - offset);
      return sink.write(body->data() + offset, n);
    });
  } else {
    res.set_content(r.body, r.contentType);
  }
}

LocalHttp::LocalHttp() : impl_(std::make_unique<Impl>()) {
  impl_->server.set_keep_alive_max_count(1);
  Impl* impl = impl_.get();
  impl_->server.Get(".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->Answer(req, res); });
  port_ = impl_->server.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return;
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  WaitUntilListening();
}

LocalHttp::~LocalHttp() { Stop(); }

// The socket takes connections from its bind on, but the server counts as
// running (and can be stopped) only once its thread has begun to listen, which
// on a busy machine may take a while.
void LocalHttp::WaitUntilListening() {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (impl_->thread.joinable() && !impl_->server.is_running() && std::chrono::steady_clock::now() < giveUp)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void LocalHttp::Stop() {
  Release();
  // A stop that comes before the thread listens would be lost, and the join
  // would wait for ever.
  WaitUntilListening();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

bool LocalHttp::running() const { return port_ > 0 && impl_->server.is_running(); }

std::string LocalHttp::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

void LocalHttp::Serve(const std::string& path, Reply reply) {
  Handle(path, [reply] { return reply; });
}

void LocalHttp::Handle(const std::string& path, std::function<Reply()> make) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[path] = std::move(make);
}

int LocalHttp::hits(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->hits.find(path);
  return it == impl_->hits.end() ? 0 : it->second;
}

void LocalHttp::Release() { impl_->released = true; }

bool PumpUntil(const std::function<bool()>& done, double wallSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Engine::Frame(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace test
