/*
 * Runs blocking libcurl transfers on worker threads and hands their results back on the caller's
 * thread. Get counts a request as pending and starts a thread; that thread runs Transfer and
 * queues the result; DeliverCompleted later moves queued results into their requests. The mutex
 * guards finished_ and pending_, while workers_ is touched without it, so Get, DeliverCompleted
 * and destruction belong on one thread.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <utility>

namespace engine {
namespace {

// curl_global_init is not thread-safe: it runs once, before the first transfer.
void InitCurlOnce() {
  // A function-local static is initialised once even if several threads arrive together; the
  // others wait for it.
  static const bool initialised = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)initialised;
}

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<std::string*>(user);
  const std::size_t bytes = size * count;
  // With 1,048,000 bytes held, 1,000 more would pass the limit of 1,048,576, so 0 is returned,
  // curl_easy_perform fails and Transfer clears the partial body.
  if (body->size() + bytes > HttpClient::kMaxBodyBytes) return 0;  // aborts the transfer
  body->append(data, bytes);
  return bytes;
}

}  // namespace

HttpClient::HttpClient() { InitCurlOnce(); }

HttpClient::~HttpClient() {
  for (auto& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

HttpResponse HttpClient::Transfer(const std::string& url, long timeoutMs) {
  HttpResponse response;
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    response.error = "cannot start a transfer";
    return response;
  }
  // libcurl writes here during the transfer, so the buffer must outlive the handle; zeroed, it
  // reads as empty when libcurl adds no text.
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

  const CURLcode code = curl_easy_perform(curl);
  if (code == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    response.ok = response.status >= 200 && response.status < 300;
    // A 404 lands here: ok stays false and error is "HTTP 404", but the body is kept.
    if (!response.ok) response.error = "HTTP " + std::to_string(response.status);
  } else {
    response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    response.body.clear();
  }
  curl_easy_cleanup(curl);
  return response;
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, long timeoutMs) {
  auto request = std::make_shared<HttpRequest>();
  request->url_ = url;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++pending_;
  }
  // The captured shared_ptr keeps the request alive even if the caller drops it.
  workers_.emplace_back([this, request, url, timeoutMs] {
    HttpResponse response = Transfer(url, timeoutMs);
    std::lock_guard<std::mutex> lock(mutex_);
    finished_.push_back({request, std::move(response)});
  });
  return request;
}

void HttpClient::DeliverCompleted() {
  std::vector<Finished> finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished.swap(finished_);
    pending_ -= finished.size();
  }
  for (auto& item : finished) {
    item.request->response_ = std::move(item.response);
    item.request->done_ = true;
  }
  // Threads whose transfer has been delivered are done or about to be: reap them.
  if (!finished.empty() && pendingCount() == 0) {
    // With nothing pending, every worker has queued its result, so these joins wait only for
    // threads to exit.
    for (auto& worker : workers_) {
      if (worker.joinable()) worker.join();
    }
    workers_.clear();
  }
}

std::size_t HttpClient::pendingCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_;
}

}  // namespace engine
