#include "lsp/source_files.h"

namespace sb {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kLineSuffix = "_linea.txt";
constexpr std::string_view kTrainSuffix = "-.txt";

}  // namespace

std::optional<std::string> path_of_uri(std::string_view uri) {
  constexpr std::string_view kScheme = "file://";
  if (!uri.starts_with(kScheme)) return std::nullopt;
  uri.remove_prefix(kScheme.size());
  // "file://host/path": only the local host, written as nothing or "localhost".
  if (uri.starts_with("localhost/")) uri.remove_prefix(9);
  if (!uri.starts_with('/')) return std::nullopt;
  std::string path;
  for (std::size_t i = 0; i < uri.size(); ++i) {
    if (uri[i] == '%' && i + 2 < uri.size() && hex_value(uri[i + 1]) >= 0 &&
        hex_value(uri[i + 2]) >= 0) {
      path += static_cast<char>(hex_value(uri[i + 1]) * 16 + hex_value(uri[i + 2]));
      i += 2;
    } else {
      path += uri[i];
    }
    // A NUL would end the path where the system reads it, and no scenario file's name holds
    // a control character: such a path names no file of ours.
    const auto last = static_cast<unsigned char>(path.back());
    if (last < 0x20 || last == 0x7F) return std::nullopt;
  }
  // "/C:/folder" is the Windows path "C:\folder", with the separators the system and the
  // program's own paths use, so that a path the server names is the one the editor opened.
  if (path.size() >= 3 && path[0] == '/' && path[2] == ':') {
    path.erase(0, 1);
    for (char& c : path) c = c == '/' ? '\\' : c;
  }
  return path;
}

std::string uri_of_path(std::string_view path) {
  std::string uri = "file://";
  if (!path.starts_with('/')) uri += '/';
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      uri += c;
    } else if (c == '\\') {
      uri += '/';
    } else {
      uri += '%';
      uri += kHex[b >> 4];
      uri += kHex[b & 15];
    }
  }
  return uri;
}

SourceName source_name(std::string_view path,
                       const std::function<bool(const std::string&)>& line_file_known) {
  SourceName n;
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t leaf_start = slash == std::string_view::npos ? 0 : slash + 1;
  n.folder = std::string(path.substr(0, leaf_start));
  const std::string_view leaf = path.substr(leaf_start);
  if (leaf.size() > kLineSuffix.size() && leaf.ends_with(kLineSuffix)) {
    n.kind = SourceKind::kLine;
    n.scenario = std::string(leaf.substr(0, leaf.size() - kLineSuffix.size()));
    return n;
  }
  if (!leaf.ends_with(kTrainSuffix)) return n;
  const std::string_view stem = leaf.substr(0, leaf.size() - kTrainSuffix.size());
  // The scenario name ends at a "_" with a name on either side: at the last one, unless a
  // known line file names a scenario that ends at an earlier one.
  const std::size_t last =
      stem.size() < 2 ? std::string_view::npos : stem.rfind('_', stem.size() - 2);
  if (last == std::string_view::npos || last == 0) return n;
  std::size_t split = last;
  if (line_file_known) {
    for (std::size_t at = last; at != std::string_view::npos && at > 0;
         at = stem.rfind('_', at - 1)) {
      if (line_file_known(n.folder + std::string(stem.substr(0, at)) + std::string(kLineSuffix))) {
        split = at;
        break;
      }
    }
  }
  n.kind = SourceKind::kTrain;
  n.scenario = std::string(stem.substr(0, split));
  n.line = std::string(stem.substr(split + 1));
  return n;
}

}  // namespace sb
