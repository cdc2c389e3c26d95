#include "http_server.h"

#include "answer_cache.h"
#include "guarded_server.h"
#include "platform/sockets.h"
#include "platform/stop_requests.h"
#include "request_log.h"

#include <httplib.h>

#include <ostream>

namespace sv::server {

namespace {

constexpr std::size_t MaxPayload = 1024; // requests are GETs; a body is never needed
constexpr const char* PricesPath = "/getPrices.php";

// True when an If-None-Match value ("*" or a list of tags, weak ones included) names the tag.
bool matchesTag(std::string_view header, std::string_view etag) {
    while (!header.empty()) {
        const auto comma = header.find(',');
        std::string_view tag = header.substr(0, comma);
        header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
        while (!tag.empty() && tag.front() == ' ')
            tag.remove_prefix(1);
        while (!tag.empty() && tag.back() == ' ')
            tag.remove_suffix(1);
        if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
        if (tag == "*" || tag == etag) return true;
    }
    return false;
}

void answerPrices(AnswerCache& cache, RequestLog& log, const httplib::Request& request,
                  httplib::Response& response) {
    const auto date =
        request.has_param("s") ? parseDateQuery(request.get_param_value("s")) : std::nullopt;
    if (!date) {
        response.status = 400;
        response.set_content("s must be a packed market date, a whole number from 0 to 65535\n",
                             "text/plain");
        return;
    }
    const Result<std::shared_ptr<const ServerAnswer>> made = cache.answer(*date);
    if (!made) {
        // As for a fault of SQLite: a bare 500 to the client, the reason in the log.
        response.status = 500;
        log.note(made.error());
        return;
    }
    const std::shared_ptr<const ServerAnswer>& answer = *made;
    response.set_header("ETag", answer->etag);
    // A new market day changes the answer: clients revalidate with the tag every time.
    response.set_header("Cache-Control", "no-cache");
    if (matchesTag(request.get_header_value("If-None-Match"), answer->etag)) {
        response.status = 304;
        return;
    }
    response.set_content(answer->body, "application/octet-stream");
}

// The request's last X-Forwarded-For header, the one its proxy added, or "".
std::string lastForwardedFor(const httplib::Request& request) {
    const std::size_t count = request.get_header_value_count("X-Forwarded-For");
    return count == 0 ? "" : request.get_header_value("X-Forwarded-For", count - 1);
}

void configure(GuardedServer& server, AnswerCache& cache, RequestLog& log, bool trustProxy) {
    server.set_payload_max_length(MaxPayload);
    // Without the library's SO_REUSEPORT: a second server on a port in use must fail.
    server.set_socket_options([](socket_t socket) { platform::setReuseAddress(socket); });
    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        RequestLog::startTiming();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Get(PricesPath,
               [&cache, &log](const httplib::Request& request, httplib::Response& response) {
                   answerPrices(cache, log, request, response);
               });
    server.set_exception_handler(
        [&log](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
            response.status = 500;
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                log.note(e.what());
            } catch (...) {
                log.note("unknown exception");
            }
        });
    server.set_logger(
        [&log, trustProxy](const httplib::Request& request, const httplib::Response& response) {
            const DeadlineStream* stream = GuardedServer::currentStream();
            if (stream && stream->fault() != 0) return; // logged as a rejection
            // A request refused for its request line never had its address filled in, and what
            // the library took from that line before refusing it is no method or target.
            if (request.remote_addr.empty()) {
                log.request(stream ? stream->client() : "-", "-", "-", response.status,
                            response.body.size());
                return;
            }
            log.request(loggedClient(request.remote_addr, lastForwardedFor(request), trustProxy),
                        request.method, request.target, response.status, response.body.size());
        });
}

} // namespace

int serve(const ServeOptions& options, std::ostream& out, std::ostream& log) {
    Result<MarketDb> opened = MarketDb::open(options.database, false);
    if (!opened) {
        log << "stockvane-priceserver: " << opened.error() << "\n";
        return 1;
    }
    MarketDb& db = *opened;
    AnswerCache cache(db);
    RequestLog requestLog(log);
    GuardedServer server(options.limits, requestLog);
    configure(server, cache, requestLog, options.trustProxy);

    // Made before the server starts its workers, which then leave the stop signals to it.
    const platform::StopRequests stopRequests([&server] { server.stop(); });
    const int port = options.port == 0
                         ? server.bind_to_any_port(options.host)
                         : (server.bind_to_port(options.host, options.port) ? options.port : -1);
    if (port <= 0) {
        log << "stockvane-priceserver: cannot listen on " << options.host << ":" << options.port
            << "\n";
        return 1;
    }
    server.widenBacklog();
    out << "listening on " << options.host << ":" << port << std::endl;
    const bool ended = server.listen_after_bind();
    requestLog.note("stopped");
    return ended ? 0 : 1;
}

} // namespace sv::server
