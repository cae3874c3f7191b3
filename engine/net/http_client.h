#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// What one GET came back with.
struct HttpResponse {
  bool ok = false;          // a response with a 2xx status arrived
  long status = 0;          // the HTTP status, 0 when no response arrived
  std::string body;         // the response body (at most HttpClient::kMaxBodyBytes)
  std::string error;        // why it failed: the transfer's error text or "HTTP <status>"
};

// One GET in flight. It runs on a worker thread, but its result becomes visible only on the main
// thread, when the client's DeliverCompleted() runs between frames: until then isDone() is false,
// so a routine may simply wait a frame at a time.
class HttpRequest {
 public:
  bool isDone() const { return done_; }
  // Valid once isDone().
  const HttpResponse& response() const { return response_; }
  const std::string& url() const { return url_; }

 private:
  friend class HttpClient;
  std::string url_;
  bool done_ = false;
  HttpResponse response_;
};

// HTTP GET over libcurl: http and https only, certificate checks on, a timeout per request, no
// signals. Main thread: Get() and DeliverCompleted(); the transfers run on their own threads.
class HttpClient {
 public:
  static constexpr std::size_t kMaxBodyBytes = 1 << 20;

  HttpClient();
  // Waits for the transfers still running (each ends by its timeout at the latest).
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Starts a GET of `url` that gives up after `timeoutMs` milliseconds.
  std::shared_ptr<HttpRequest> Get(const std::string& url, long timeoutMs);

  // Hands the results of finished transfers to their requests. Call once per frame.
  void DeliverCompleted();
  // Transfers started and not yet delivered.
  std::size_t pendingCount() const;

 private:
  struct Finished {
    std::shared_ptr<HttpRequest> request;
    HttpResponse response;
  };

  static HttpResponse Transfer(const std::string& url, long timeoutMs);

  mutable std::mutex mutex_;
  std::vector<Finished> finished_;
  std::vector<std::thread> workers_;
  std::size_t pending_ = 0;
};

}  // namespace engine
