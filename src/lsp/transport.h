// The server's side of the editor's pipe: the input's messages, read on a thread of their own as
// they come (so that the server can answer while it waits for a check), and the server's
// messages, written whole, one at a time.
#pragma once

#include <functional>
#include <iosfwd>
#include <mutex>
#include <thread>

#include "lsp/json.h"
#include "lsp/message_stream.h"

namespace sb {

class Transport {
 public:
  // Receives each message read, on the reading thread; the last one is kEnd or kMalformed.
  using Deliver = std::function<void(FramedMessage)>;
  // Called instead when the reading thread fails (say, out of memory): nothing more is read.
  using Lost = std::function<void()>;

  Transport(std::istream& in, std::ostream& out);
  // Ends the reading thread as stop(false) does, unless stop was called.
  ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // Starts the reading thread. What `deliver` and `lost` use must outlive it (a thread that
  // is left may still call them).
  void start(Deliver deliver, Lost lost);
  // Writes one message, framed, and flushes it.
  void send(const Json& message);
  // A message that cannot be read, answered with an error that names no request.
  void send_error(int code, const std::string& problem);
  // Waits for the reading thread to end, or, when `leave`, leaves it (it may be blocked
  // reading an input that stays open as long as the editor likes).
  void stop(bool leave);

 private:
  std::istream& in_;
  std::ostream& out_;
  std::mutex writing_;
  std::thread reading_;
};

}  // namespace sb
