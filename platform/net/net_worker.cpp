#include "platform/net/net_worker.h"

#include <SDL_thread.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <list>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/main_thread.h"
#include "platform/core/world.h"

namespace engine::net {
namespace {

constexpr size_t kMaxStatusLine = 256;

std::string MiB(size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  return std::to_string(bytes) + " bytes";
}

struct Transfer {
  Job job;
  CURL* easy = nullptr;
  size_t cap = 0;
  bool overCap = false;
  std::string body;
  std::string statusLine;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (n > t->cap - std::min(t->cap, t->body.size())) {
    t->overCap = true;
    return 0;  // curl ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// Keeps the last status line ("HTTP/1.1 404 Not Found"): after redirects it is
// the one of the answer whose body we got.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  std::string_view line(data, n);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
    t->statusLine.assign(line.substr(0, kMaxStatusLine));
  }
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->job.cancelled->load(std::memory_order_relaxed) ? 1 : 0;
}

class Worker {
 public:
  Worker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
  }
  ~Worker() { Stop(); }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Submit(Job job) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(job));
      ++pending_;
    }
    curl_multi_wakeup(multi_);
  }
  void Wake() { curl_multi_wakeup(multi_); }
  int pending() {
    std::lock_guard lock(mutex_);
    return pending_;
  }

  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
    multi_ = nullptr;
  }

 private:
  void Run() {
    std::list<Transfer> active;
    for (;;) {
      std::vector<Job> fresh;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        fresh.swap(incoming_);
      }
      for (Job& job : fresh) Start(active, std::move(job));
      // Cancelled transfers go at once, without waiting for curl's next progress call.
      for (auto it = active.begin(); it != active.end();) {
        if (it->job.cancelled->load(std::memory_order_relaxed)) {
          Drop(*it);
          it = active.erase(it);
        } else {
          ++it;
        }
      }
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it =
            std::find_if(active.begin(), active.end(), [&](const Transfer& t) { return t.easy == msg->easy_handle; });
        if (it == active.end()) continue;
        const CURLcode code = msg->data.result;
        Finish(*it, code);
        active.erase(it);
      }
      curl_multi_poll(multi_, nullptr, 0, 200, nullptr);
    }
    for (Transfer& t : active) Drop(t);
    {
      std::lock_guard lock(mutex_);
      pending_ = 0;
      incoming_.clear();
    }
    // Pictures are decoded here, and the decoder keeps its error text in
    // per-thread storage that is not freed when a thread SDL did not start ends.
    SDL_TLSCleanup();
  }

  void Start(std::list<Transfer>& active, Job job) {
    Transfer& t = active.emplace_back();
    t.job = std::move(job);
    t.cap = t.job.picture ? t.job.limits.maxImageBytes : t.job.limits.maxTextBytes;
    t.easy = curl_easy_init();
    if (!t.easy) {
      Outcome o;
      o.error = "the network library could not start a transfer";
      Post(t, std::move(o));
      active.pop_back();
      return;
    }
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.job.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(WebRequest::kMaxRedirects));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.job.limits.connectSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.job.limits.totalSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
    // Compressed answers are welcome; the cap counts what they unpack to.
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "CrateHauler/1");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
    curl_multi_add_handle(multi_, e);
  }

  void Finish(Transfer& t, CURLcode code) {
    Outcome o;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    o.responseCode = status;
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
      o.result = WebRequest::Result::ConnectionError;
      o.error = "the response body is larger than the limit of " + MiB(t.cap);
    } else if (code != CURLE_OK) {
      o.result = WebRequest::Result::ConnectionError;
      o.error = curl_easy_strerror(code);
      if (t.errorBuffer[0]) o.error += std::string(": ") + t.errorBuffer;
    } else if (status < 200 || status > 299) {
      o.result = WebRequest::Result::ProtocolError;
      o.error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
    } else if (t.job.picture) {
      std::string why;
      const auto* bytes = reinterpret_cast<const uint8_t*>(t.body.data());
      o.image = DecodeImage({bytes, t.body.size()}, &why);
      if (o.image) {
        o.result = WebRequest::Result::Success;
      } else {
        o.result = WebRequest::Result::DataProcessingError;
        o.error = "the picture could not be decoded: " + why;
      }
      o.body = std::move(t.body);
    } else {
      o.result = WebRequest::Result::Success;
      o.body = std::move(t.body);
    }
    Detach(t);
    Post(t, std::move(o));
  }

  void Detach(Transfer& t) {
    if (!t.easy) return;
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  // A cancelled transfer, or one still running at shutdown: nothing is posted.
  void Drop(Transfer& t) {
    Detach(t);
    std::lock_guard lock(mutex_);
    --pending_;
  }

  void Post(Transfer& t, Outcome o) {
    std::lock_guard lock(mutex_);
    --pending_;
    // Once stopping, the main thread is on its way out and drains nothing more.
    if (stopping_ || t.job.cancelled->load()) return;
    MainThread::Post([complete = std::move(t.job.complete), o = std::move(o)]() mutable { complete(std::move(o)); });
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<Job> incoming_;
  int pending_ = 0;
  bool stopping_ = false;
};

std::unique_ptr<Worker>& Current() {
  static std::unique_ptr<Worker> worker;
  return worker;
}

void StopAtExit() { Shutdown(); }

}  // namespace

void Submit(Job job) {
  auto& w = Current();
  if (!w) {
    static const bool registered = [] {
      std::atexit(StopAtExit);
      // A fresh run starts with no transfer of the old one still going.
      detail::RegisterResetHook([] { Shutdown(); });
      return true;
    }();
    (void)registered;
    w = std::make_unique<Worker>();
  }
  w->Submit(std::move(job));
}

void Wake() {
  if (auto& w = Current()) w->Wake();
}

void Shutdown() {
  if (auto& w = Current()) {
    w->Stop();
    w.reset();
  }
}

int PendingCount() {
  auto& w = Current();
  return w ? w->pending() : 0;
}

bool IsFetchableUrl(std::string_view url) {
  auto lower = [](std::string_view s, size_t n) {
    std::string out(s.substr(0, n));
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  size_t rest = 0;
  if (lower(url, 7) == "http://") {
    rest = 7;
  } else if (lower(url, 8) == "https://") {
    rest = 8;
  } else {
    return false;
  }
  if (url.size() <= rest || url[rest] == '/') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

}  // namespace engine::net
