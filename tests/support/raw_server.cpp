/*
 * Listens on a free loopback port and misbehaves towards each client in the way its mode asks. The
 * constructor binds and starts the accepting thread, which gives every connection a thread of its
 * own. Their loops wait in short steps and check the shared stop flag, which the destructor sets
 * before it joins.
 */
#include "tests/support/raw_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace test {
namespace {

constexpr int kStepMs = 20;

bool WaitReadable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

bool SendAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    // Without MSG_NOSIGNAL, writing to a peer that has closed would raise SIGPIPE and end the test
    // process.
    const ssize_t sent = ::send(fd, data, n, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    n -= static_cast<size_t>(sent);
  }
  return true;
}

}  // namespace

RawServer::RawServer(Mode mode) : mode_(mode) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, and getsockname reads it back.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    return;
  }
  listener_ = fd;
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Run(); });
}

RawServer::~RawServer() {
  stop_ = true;
  // Joined before the listener is closed, since the thread still polls it.
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) ::close(listener_);
}

std::string RawServer::Url(const std::string& path, const std::string& scheme) const {
  return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
}

void RawServer::Run() {
  std::vector<std::thread> peers;
  while (!stop_) {
    if (!WaitReadable(listener_, kStepMs)) continue;
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) continue;
    ++accepted_;
    peers.emplace_back([this, fd] {
      Serve(fd);
      ::close(fd);
    });
  }
  // Peer threads use this object, so Run must outlast them.
  for (auto& t : peers) t.join();
}

void RawServer::Serve(int fd) {
  // The request (or a TLS hello) is read and dropped; what follows is the fault.
  char buffer[4096];
  if (WaitReadable(fd, 1000)) (void)::recv(fd, buffer, sizeof buffer, 0);
  // Drops whatever has arrived without waiting, and returns false once the peer has closed or
  // failed.
  auto drain = [&] {
    while (WaitReadable(fd, 0))
      if (::recv(fd, buffer, sizeof buffer, 0) <= 0) return false;
    return true;
  };
  switch (mode_) {
    case Mode::Silent:
      while (!stop_ && drain()) WaitReadable(fd, kStepMs);
      return;
    case Mode::Drip: {
      // At one byte a second, the announced 4096 would take over an hour.
      const char head[] = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 4096\r\n\r\n";
      if (!SendAll(fd, head, std::strlen(head))) return;
      auto next = std::chrono::steady_clock::now();
      while (!stop_) {
        if (std::chrono::steady_clock::now() >= next) {
          if (!SendAll(fd, " ", 1)) return;
          next += std::chrono::seconds(1);
        }
        if (!drain()) return;
        WaitReadable(fd, kStepMs);
      }
      return;
    }
    case Mode::Endless: {
      // With no length given, the body lasts until the connection closes, and its JSON string is
      // never ended.
      const char head[] = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n\r\n{\"a\":\"";
      if (!SendAll(fd, head, std::strlen(head))) return;
      const std::string chunk(16 * 1024, 'x');
      while (!stop_) {
        // Polling in steps and sending without blocking keep a peer that stops reading from
        // holding this thread past a stop.
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, kStepMs) <= 0) continue;
        if (p.revents & (POLLERR | POLLHUP)) return;
        if (::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 && errno != EAGAIN) return;
      }
      return;
    }
  }
}

}  // namespace test
