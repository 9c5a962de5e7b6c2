#include "platform/net/net_worker.h"

#include <SDL_thread.h>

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
#include "platform/data/url_check.h"
#include "platform/net/curl_library.h"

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
  explicit Worker(std::string library) : library_(std::move(library)) {
    thread_ = std::thread([this] { Run(); });
  }
  ~Worker() { Stop(); }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Submit(Job job) {
    std::lock_guard lock(mutex_);
    incoming_.push_back(std::move(job));
    ++pending_;
    WakeLocked();
  }
  void Wake() {
    std::lock_guard lock(mutex_);
    WakeLocked();
  }
  int pending() {
    std::lock_guard lock(mutex_);
    return pending_;
  }

  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      WakeLocked();
    }
    thread_.join();
    if (multi_) curl_->multi_cleanup(multi_);
    multi_ = nullptr;
  }

 private:
  // Until curl is loaded (or when it cannot be) the thread sleeps on the
  // condition variable; afterwards in curl_multi_poll.
  void WakeLocked() {
    if (multi_)
      curl_->multi_wakeup(multi_);
    else
      idle_.notify_one();
  }

  void Run() {
    // Loaded here, not on the main thread: the first request of a run pays
    // for it, and the frames go on meanwhile.
    std::string why;
    const CurlLibrary* curl = LoadCurlLibrary(library_, &why);
    CURLM* multi = curl ? curl->multi_init() : nullptr;
    if (curl && !multi) why = "the network library could not start its transfer queue";
    if (multi) {
      {
        std::lock_guard lock(mutex_);
        curl_ = curl;
        multi_ = multi;
      }
      Transfers();
    } else {
      FailEverything(why);
    }
    {
      std::lock_guard lock(mutex_);
      pending_ = 0;
      incoming_.clear();
    }
    // Pictures are decoded here, and the decoder keeps its error text in
    // per-thread storage that is not freed when a thread SDL did not start ends.
    SDL_TLSCleanup();
  }

  // Without the library every request fails as a download that could not
  // connect, with the reason as its error, in a later frame like any other.
  void FailEverything(const std::string& why) {
    for (;;) {
      std::vector<Job> fresh;
      {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return stopping_ || !incoming_.empty(); });
        if (stopping_) return;
        fresh.swap(incoming_);
      }
      for (Job& job : fresh) {
        Outcome o;
        o.error = why;
        Post(job, std::move(o));
      }
    }
  }

  void Transfers() {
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
      curl_->multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_->multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it =
            std::find_if(active.begin(), active.end(), [&](const Transfer& t) { return t.easy == msg->easy_handle; });
        if (it == active.end()) continue;
        const CURLcode code = msg->data.result;
        Finish(*it, code);
        active.erase(it);
      }
      curl_->multi_poll(multi_, nullptr, 0, 200, nullptr);
    }
    for (Transfer& t : active) Drop(t);
  }

  void Start(std::list<Transfer>& active, Job job) {
    Transfer& t = active.emplace_back();
    t.job = std::move(job);
    t.cap = t.job.picture ? t.job.limits.maxImageBytes : t.job.limits.maxTextBytes;
    t.easy = curl_->easy_init();
    if (!t.easy) {
      Outcome o;
      o.error = "the network library could not start a transfer";
      Post(t.job, std::move(o));
      active.pop_back();
      return;
    }
    CURL* e = t.easy;
    const auto set = curl_->easy_setopt;
    set(e, CURLOPT_URL, t.job.url.c_str());
    set(e, CURLOPT_PROTOCOLS_STR, "http,https");
    set(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(e, CURLOPT_FOLLOWLOCATION, 1L);
    set(e, CURLOPT_MAXREDIRS, static_cast<long>(WebRequest::kMaxRedirects));
    set(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.job.limits.connectSeconds * 1000));
    set(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.job.limits.totalSeconds * 1000));
    set(e, CURLOPT_NOSIGNAL, 1L);
    set(e, CURLOPT_SSL_VERIFYPEER, 1L);
    set(e, CURLOPT_SSL_VERIFYHOST, 2L);
    set(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
    // Compressed answers are welcome; the cap counts what they unpack to.
    set(e, CURLOPT_ACCEPT_ENCODING, "");
    set(e, CURLOPT_USERAGENT, "CrateHauler/1");
    set(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    set(e, CURLOPT_WRITEFUNCTION, &OnBody);
    set(e, CURLOPT_WRITEDATA, &t);
    set(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    set(e, CURLOPT_HEADERDATA, &t);
    set(e, CURLOPT_NOPROGRESS, 0L);
    set(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    set(e, CURLOPT_XFERINFODATA, &t);
    curl_->multi_add_handle(multi_, e);
  }

  void Finish(Transfer& t, CURLcode code) {
    Outcome o;
    long status = 0;
    curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    o.responseCode = status;
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
      o.result = WebRequest::Result::ConnectionError;
      o.error = "the response body is larger than the limit of " + MiB(t.cap);
    } else if (code != CURLE_OK) {
      o.result = WebRequest::Result::ConnectionError;
      o.error = curl_->easy_strerror(code);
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
    Post(t.job, std::move(o));
  }

  void Detach(Transfer& t) {
    if (!t.easy) return;
    curl_->multi_remove_handle(multi_, t.easy);
    curl_->easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  // A cancelled transfer, or one still running at shutdown: nothing is posted.
  void Drop(Transfer& t) {
    Detach(t);
    std::lock_guard lock(mutex_);
    --pending_;
  }

  void Post(Job& job, Outcome o) {
    std::lock_guard lock(mutex_);
    --pending_;
    // Once stopping, the main thread is on its way out and drains nothing more.
    if (stopping_ || job.cancelled->load()) return;
    MainThread::Post([complete = std::move(job.complete), o = std::move(o)]() mutable { complete(std::move(o)); });
  }

  const std::string library_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable idle_;
  // Set by the thread once curl is up (under mutex_); null before, and for
  // good when the library could not be loaded.
  const CurlLibrary* curl_ = nullptr;
  CURLM* multi_ = nullptr;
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
    w = std::make_unique<Worker>(CurlLibraryFile());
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

bool IsFetchableUrl(std::string_view url) { return url::IsFetchable(url); }

}  // namespace engine::net
