#include "lsp/transport.h"

#include <istream>
#include <utility>

namespace sb {

Transport::Transport(std::istream& in, std::ostream& out) : in_(in), out_(out) {
  // An input stream tied to an output stream flushes it before every read: std::cin flushes
  // std::cout. The reading thread would then flush the output while another thread writes a
  // message into it, and a message's header could go out twice. Only send touches the output.
  in_.tie(nullptr);
}

Transport::~Transport() {
  stop(false);
}

void Transport::start(Deliver deliver, Lost lost) {
  // The thread holds nothing of this object's: it may outlive it (stop(true)).
  reading_ = std::thread([in = &in_, deliver = std::move(deliver), lost = std::move(lost)] {
    try {
      MessageReader reader(*in);
      for (;;) {
        FramedMessage m = reader.next();
        const bool last = m.status == FramedMessage::Status::kEnd ||
                          m.status == FramedMessage::Status::kMalformed;
        deliver(std::move(m));
        if (last) return;
      }
    } catch (...) {
      try {
        lost();
      } catch (...) {
      }
    }
  });
}

void Transport::send(const Json& message) {
  const std::lock_guard lock(writing_);
  write_message(out_, message);
}

void Transport::send_error(int code, const std::string& problem) {
  send(Json::object()
           .set("jsonrpc", Json::string("2.0"))
           .set("id", Json())
           .set("error", Json::object()
                             .set("code", Json::of(static_cast<double>(code)))
                             .set("message", Json::string(problem))));
}

void Transport::stop(bool leave) {
  if (!reading_.joinable()) return;
  if (leave) {
    reading_.detach();
  } else {
    reading_.join();
  }
}

}  // namespace sb
