/*
 * Makes blocking GET requests through libcurl. Each get() has its own easy handle, header list and
 * response, so calls running at once on one object share only the user agent, which is not changed
 * after construction. The body arrives through appendBody while curl_easy_perform runs; afterwards
 * the response holds either a status or an error text with the status left at 0.
 */
#include <curl/curl.h>

#include <mutex>

#include "net/http_client.h"

namespace karvo {
namespace {

constexpr size_t kMaxBody = 8u << 20;  // far above any look-up answer; guards memory
constexpr long kMaxRedirects = 5;

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::string*>(user);
    size_t n = size * count;
    // curl passes on decoded data, so the limit counts bytes after decompression. It is tested
    // before the append, so the body never grows past it.
    if (body->size() + n > kMaxBody) return 0;  // makes curl fail with a write error
    body->append(data, n);
    return n;
}

class CurlHttpClient final : public HttpClient {
public:
    explicit CurlHttpClient(std::string userAgent) : userAgent_(std::move(userAgent)) {
        // curl_global_init is not thread-safe; do it once for the process.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    HttpResponse get(const HttpRequest& request) override {
        HttpResponse response;
        CURL* curl = curl_easy_init();
        if (!curl) {
            response.error = "cannot start a network request";
            return response;
        }
        curl_slist* headers = nullptr;
        for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent_.c_str());
        // curl does not copy the list: it must live until the transfer is over and is freed only
        // after that.
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutMs));
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // Holds for redirect targets too, so an answer cannot lead to a file: address.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");  // whatever curl can decode
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
        CURLcode code = curl_easy_perform(curl);
        // Success means that an answer came, whatever its status: a 404 lands here with its body.
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            response.status = static_cast<int>(status);
        } else {
            // Part of the body may have arrived before the failure.
            response.body.clear();
            // appendBody stops a transfer only for size, which is why a write error is reported as
            // that.
            response.error = code == CURLE_OPERATION_TIMEDOUT ? "timed out"
                             : code == CURLE_WRITE_ERROR      ? "the answer is too large"
                                                              : curl_easy_strerror(code);
        }
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        return response;
    }

private:
    std::string userAgent_;
};

} // namespace

std::string programUserAgent() { return "KarvoCD/" KARVO_VERSION " ( io.github.karvocd.Karvo )"; }

std::unique_ptr<HttpClient> makeCurlHttpClient(std::string userAgent) {
    return std::make_unique<CurlHttpClient>(std::move(userAgent));
}

} // namespace karvo
