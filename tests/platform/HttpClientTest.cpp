/*
 * Runs CurlHttpClient against small local servers and checks which HttpResponse reaches the
 * completion callback. Most tests build a request with get(), adjust its fields and pass it to
 * sendAndWait(), which turns the asynchronous send into a blocking call. The tests on abandoning
 * and on parallel requests call send() themselves, because they need control between sending and
 * waiting. The last test uses RecordingHttpClient instead, whose completions run when the test
 * releases them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>

#include "platform/HttpClient.h"
#include "support/LocalHttpServer.h"

namespace {

using platform::CurlHttpClient;
using platform::HttpRequest;
using platform::HttpResponse;
using testsupport::LocalHttpServer;

// Sends on the client and waits for the worker's completion.
HttpResponse sendAndWait(platform::HttpClient& client, HttpRequest request) {
  std::promise<HttpResponse> answer;
  auto future = answer.get_future();
  // The callback holds a reference to the promise on this stack frame, so the function must not
  // return before the callback has run; get() ensures that. A client that dropped a completion
  // would hang the test here.
  client.send(std::move(request), [&answer](HttpResponse r) { answer.set_value(std::move(r)); });
  return future.get();
}

HttpRequest get(const std::string& url) {
  HttpRequest r;
  r.url = url;
  // Two seconds to connect and five in total keep a broken server from blocking a test for long.
  // Tests that need another total overwrite it after this call.
  r.connectTimeoutMs = 2000;
  r.totalTimeoutMs = 5000;
  return r;
}

TEST(HttpClient, PostCarriesMethodHeadersAndBodyAndReadsTheAnswer) {
  LocalHttpServer server([](const LocalHttpServer::Request&) {
    return LocalHttpServer::answer(201, "{\"id\":1}", {{"X-Reply", "yes"}, {"Content-Type", "application/json"}});
  });
  CurlHttpClient client;
  HttpRequest request = get(server.url("/members"));
  request.method = "POST";
  request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer abc"}};
  request.body = "{\"email\":\"a@example.com\"}";
  const HttpResponse response = sendAndWait(client, request);

  EXPECT_TRUE(response.answered()) << response.error;
  EXPECT_EQ(response.status, 201);
  EXPECT_EQ(response.body, "{\"id\":1}");
  // Sent as X-Reply and looked up as x-reply: header names must match whatever their case. The
  // check on "authorization" below asks the same of the server's side.
  EXPECT_EQ(response.header("x-reply"), "yes");
  EXPECT_EQ(response.header("Content-Type"), "application/json");
  ASSERT_EQ(server.requestCount(), 1u);
  const auto seen = server.requests().front();
  EXPECT_EQ(seen.method, "POST");
  EXPECT_EQ(seen.path, "/members");
  EXPECT_EQ(seen.header("authorization"), "Bearer abc");
  EXPECT_EQ(seen.body, "{\"email\":\"a@example.com\"}");
}

TEST(HttpClient, AnErrorStatusIsAnAnswerWithItsHeaders) {
  LocalHttpServer server([](const LocalHttpServer::Request&) {
    return LocalHttpServer::answer(429, "slow down", {{"Retry-After", "120"}});
  });
  CurlHttpClient client;
  const HttpResponse response = sendAndWait(client, get(server.url()));
  EXPECT_TRUE(response.answered());
  EXPECT_EQ(response.status, 429);
  EXPECT_EQ(response.header("Retry-After"), "120");
}

// Every way a request can come to nothing reports an error and no status.
TEST(HttpClient, FailuresReportAnErrorAndNoStatus) {
  // The server holds its reply for 10000 ms while its case allows 300 ms in total, so the client's
  // own limit has to end the request.
  LocalHttpServer stalls([](const LocalHttpServer::Request&) {
    LocalHttpServer::Reply r;
    r.stallMs = 10000;
    return r;
  });
  LocalHttpServer huge([](const LocalHttpServer::Request&) {
    // 3u << 20 is 3 * 1048576 = 3145728 bytes, which must be more than the client accepts for a
    // body.
    return LocalHttpServer::answer(200, std::string(3u << 20, 'x'));
  });
  LocalHttpServer garbage([](const LocalHttpServer::Request&) {
    LocalHttpServer::Reply r;
    // The length is given by hand: 2 control bytes, 16 characters of text and 4 bytes of line ends
    // make 22. Change it together with the literal.
    r.raw = std::string("\x01\x02 not http at all\r\n\r\n", 22);
    return r;
  });
  int closedPort = 0;
  {
    // This server exists just to obtain a port number. It is destroyed at the end of the block, so
    // the later request finds nobody listening there.
    LocalHttpServer gone([](const LocalHttpServer::Request&) { return LocalHttpServer::Reply{}; });
    closedPort = gone.port();
  }
  struct Case {
    const char* name;
    std::string url;
    long totalMs;
    std::string protocols;
    std::string errorContains;
  };
  const std::vector<Case> cases = {
      {"stalled server", stalls.url(), 300, "http,https", "Timeout"},
      {"too large", huge.url(), 5000, "http,https", "larger than"},
      {"not http", garbage.url(), 5000, "http,https", ""},
      {"nobody listening", "http://127.0.0.1:" + std::to_string(closedPort) + "/", 5000, "http,https", ""},
      {"scheme not allowed", "file:///etc/hostname", 5000, "http,https", ""},
      {"scheme unknown", "gopher://127.0.0.1/", 5000, "http,https", ""},
  };
  // One client serves all the cases in turn, so a failed request must leave it fit for the next
  // one.
  CurlHttpClient client;
  for (const auto& c : cases) {
    HttpRequest request = get(c.url);
    request.totalTimeoutMs = c.totalMs;
    request.protocols = c.protocols;
    const HttpResponse response = sendAndWait(client, request);
    EXPECT_FALSE(response.answered()) << c.name;
    EXPECT_EQ(response.status, 0) << c.name;
    // A body that is refused for its size must not be handed over in part either.
    EXPECT_TRUE(response.body.empty()) << c.name;
    EXPECT_NE(response.error.find(c.errorContains), std::string::npos) << c.name << ": " << response.error;
  }
}

TEST(HttpClient, ReadsAFileWhenAllowedTo) {
  const auto path = std::filesystem::temp_directory_path() / "wobblet-http-file-test.json";
  // The temporary stream is closed at the end of this statement, so the content is on disk before
  // the client reads it.
  std::ofstream(path) << "{\"a\":\"b\"}";
  HttpRequest request = get("file://" + path.string());
  request.protocols = "file";
  CurlHttpClient client;
  const HttpResponse response = sendAndWait(client, request);
  std::filesystem::remove(path);
  EXPECT_TRUE(response.answered()) << response.error;
  // A file has no HTTP status of its own; a successful read is reported as 200, so callers can
  // treat it like a web answer.
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "{\"a\":\"b\"}");
}

// A client that goes away (the game quits) abandons what is still running instead of waiting
// for the server.
TEST(HttpClient, DestroyingTheClientAbandonsARunningRequest) {
  LocalHttpServer stalls([](const LocalHttpServer::Request&) {
    LocalHttpServer::Reply r;
    // The stall and the request's total limit are both 60000 ms, so neither ends the request early
    // and the client's destruction is what completes it.
    r.stallMs = 60000;
    return r;
  });
  std::promise<HttpResponse> answer;
  auto future = answer.get_future();
  {
    // The inner block destroys the client while the promise outside it is still alive, as the
    // callback may run during that destruction. The wait for requestCount() makes sure the request
    // has reached the server first.
    CurlHttpClient client;
    HttpRequest request = get(stalls.url());
    request.totalTimeoutMs = 60000;
    client.send(request, [&answer](HttpResponse r) { answer.set_value(std::move(r)); });
    while (stalls.requestCount() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const HttpResponse response = future.get();
  EXPECT_EQ(response.error, "request abandoned");
}

TEST(HttpClient, ManyRequestsAtOnceEachGetTheirOwnAnswer) {
  LocalHttpServer server([](const LocalHttpServer::Request& r) { return LocalHttpServer::answer(200, r.path); });
  CurlHttpClient client;
  // Each callback writes to its own index through a reference to the vector, so the vector gets
  // its full size now and must not grow afterwards.
  std::vector<std::promise<HttpResponse>> answers(8);
  for (size_t i = 0; i < answers.size(); ++i)
    client.send(get(server.url("/" + std::to_string(i))), [&answers, i](HttpResponse r) { answers[i].set_value(r); });
  for (size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i].get_future().get().body, "/" + std::to_string(i));
}

TEST(RecordingHttpClient, HoldsCompletionsUntilReleased) {
  platform::RecordingHttpClient client;
  client.hold = true;
  client.answer = [](const HttpRequest& r) {
    HttpResponse response;
    response.status = 404;
    response.body = r.url;
    return response;
  };
  std::vector<HttpResponse> got;
  // With hold set, the request is recorded at once but its callback waits for release(), which is
  // why got is still empty on the next line.
  client.send(get("http://example.com/a"), [&got](HttpResponse r) { got.push_back(r); });
  EXPECT_TRUE(got.empty());
  ASSERT_EQ(client.requests.size(), 1u);
  client.release();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].status, 404);
  EXPECT_EQ(got[0].body, "http://example.com/a");
}

}  // namespace
