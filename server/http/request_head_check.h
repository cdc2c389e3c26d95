#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sv::server {

// Judges a request head line by line as it comes in, for anything that lets the request's
// end be read in two ways. The library never reads a GET's body, skips header lines it
// cannot parse and lines ended by a bare LF, and ignores a name with a space before its
// colon; a proxy in front (nginx keeps its upstream connections alive) may read the same
// bytes otherwise. Bytes the two read differently could carry a second request, answered
// to the next client on that connection and cached for the wrong question. Requests here
// are bodiless GETs, so a head that announces a body, or that is not plainly framed, is
// refused.
class RequestHeadCheck {
  public:
    // Starts a new request.
    void start();

    // Takes the head's next line, its line end included; returns why the request is refused,
    // or an empty string. The request line itself is the library's to judge.
    std::string line(std::string_view line);

    // True once the empty line that ends the head has come.
    bool ended() const { return ended_; }

  private:
    std::string headerLine(std::string_view text);

    std::size_t lines_ = 0;
    bool contentLength_ = false;
    bool ended_ = false;
};

// The text without the spaces and tabs around it, as a header's value is read.
std::string_view trimmedValue(std::string_view text);

} // namespace sv::server
