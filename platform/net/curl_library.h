#pragma once
// Internal: libcurl, loaded the first time a transfer is wanted rather than
// with the game. Most starts never download anything (the shipped game has no
// configuration address), and loading curl with its TLS, LDAP and Kerberos
// libraries at process start cost a good share of the start-up time.
#include <curl/curl.h>

#include <string>

namespace engine::net {

// The entry points of libcurl the network thread uses.
struct CurlLibrary {
  CURLcode (*global_init)(long flags) = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_cleanup)(CURLM*) = nullptr;
  CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_perform)(CURLM*, int* running) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM*, int* left) = nullptr;
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd extra[], unsigned int count, int timeoutMs, int* ready) = nullptr;
  CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
  CURL* (*easy_init)() = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
};

// The file libcurl is loaded from (its soname). Main thread only; read when
// the network thread starts, so a test can point it at a missing file and
// restart the network.
std::string& CurlLibraryFile();

// Loads `file` and initialises curl once per process; any thread. A library
// once loaded stays loaded (curl and its TLS stack do not survive being
// unloaded). Null, with the reason in *error, when the file or one of the
// entry points is missing; a later call tries again.
const CurlLibrary* LoadCurlLibrary(const std::string& file, std::string* error);

}  // namespace engine::net
