/*
 * Runs an HttpClient against a real local server and checks when and how its answers become
 * visible. Get() starts a transfer and returns a shared request, which stays pending until
 * DeliverCompleted() is called on the test's own thread. In each test the server is declared
 * before the client, so the client is destroyed first, while the server still runs.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// A real server on 127.0.0.1 with the answers the tests need.
class LocalServer {
 public:
  LocalServer() {
    server_.Get("/adUnit.php", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("{\"appId\":\"" + req.get_param_value("appId") + "\"}", "application/json");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("not here", "text/plain");
    });
    // Sleeps far longer than the 200 ms timeout of the case that asks for it.
    server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      res.set_content("late", "text/plain");
    });
    // Binding happens on this thread, before listening, so port_ is set before Url() can be
    // called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind() blocks until stop(), so it needs its own thread. The loop below holds
    // the constructor until the server runs, so no test sends a request too early.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() {
    // Stopping must come first, since it makes the listening call return; join() would otherwise
    // wait forever.
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// Runs "frames" until the request is done, as a routine that waits a frame at a time would.
int FramesUntilDone(engine::HttpClient& client, const engine::HttpRequest& request) {
  int frames = 0;
  // 5000 rounds of at least 2 ms give at least 10 seconds, more than the longest timeout used
  // here, 5000 ms. Reaching the cap raises no error, so a caller has to look at isDone().
  while (!request.isDone() && frames < 5000) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    client.DeliverCompleted();
    ++frames;
  }
  return frames;
}

TEST(HttpClientTest, AnswersArriveOnlyWhenDeliveredOnTheCallingThread) {
  LocalServer server;
  engine::HttpClient client;
  auto request = client.Get(server.Url("/adUnit.php?appId=7"), 5000);
  // However long the transfer takes, nothing is visible before the frame's delivery.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(client.pendingCount(), 1u);
  client.DeliverCompleted();
  ASSERT_TRUE(request->isDone());
  EXPECT_TRUE(request->response().ok);
  EXPECT_EQ(request->response().status, 200);
  EXPECT_EQ(request->response().body, "{\"appId\":\"7\"}");
  EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(HttpClientTest, FailuresAreReportedWithTheirReason) {
  LocalServer server;
  engine::HttpClient client;
  struct Case {
    std::string url;
    long timeoutMs;
    long status;
    const char* errorMentions;
  };
  // A 404 is a complete answer, so its status is kept although ok is false. The other cases end
  // without an HTTP answer and report status 0.
  const Case cases[] = {
      {server.Url("/missing"), 5000, 404, "HTTP 404"},
      {server.Url("/slow"), 200, 0, "timed out"},
      {"http://127.0.0.1:1/closed", 2000, 0, ""},
      {"ftp://127.0.0.1:1/x", 2000, 0, "ftp"},  // only http and https are spoken
  };
  for (const auto& c : cases) {
    auto request = client.Get(c.url, c.timeoutMs);
    FramesUntilDone(client, *request);
    ASSERT_TRUE(request->isDone()) << c.url;
    const auto& r = request->response();
    EXPECT_FALSE(r.ok) << c.url;
    EXPECT_EQ(r.status, c.status) << c.url;
    EXPECT_FALSE(r.error.empty()) << c.url;
    EXPECT_NE(r.error.find(c.errorMentions), std::string::npos) << c.url << ": " << r.error;
  }
}

TEST(HttpClientTest, SeveralRequestsEachGetTheirOwnAnswer) {
  LocalServer server;
  engine::HttpClient client;
  std::vector<std::shared_ptr<engine::HttpRequest>> requests;
  // All four start before any delivery, so they may finish in any order; the echoed appId ties
  // each body to its request.
  for (int i = 0; i < 4; ++i) {
    requests.push_back(client.Get(server.Url("/adUnit.php?appId=" + std::to_string(i)), 5000));
  }
  // One delivery may complete several requests, in which case later calls return at once with 0
  // frames.
  for (const auto& r : requests) FramesUntilDone(client, *r);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(requests[i]->response().body, "{\"appId\":\"" + std::to_string(i) + "\"}");
  }
}

}  // namespace
