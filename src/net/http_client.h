#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace karvo {

struct HttpRequest {
    std::string url;  // absolute http:// or https:// address, query already encoded
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    int timeoutMs = 10000;  // the whole exchange, connect included
};

struct HttpResponse {
    int status = 0;      // HTTP status; 0 when no answer came (see error)
    std::string body;    // the answer's body as received
    std::string error;   // why no answer came: "timed out", "connection refused", ...; empty with a status

    bool answered() const { return status != 0; }
    bool ok() const { return status >= 200 && status < 300; }
};

// A blocking GET. Called from a worker thread, never from the GUI thread;
// one object may serve several threads at once. Redirects are followed
// (at most five); bodies over 8 MiB are refused as an error.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual HttpResponse get(const HttpRequest& request) = 0;
};

// "KarvoCD/<version>": the User-Agent every request of the program sends.
std::string programUserAgent();

// The real client over libcurl. Sends `userAgent` with every request.
std::unique_ptr<HttpClient> makeCurlHttpClient(std::string userAgent = programUserAgent());

} // namespace karvo
