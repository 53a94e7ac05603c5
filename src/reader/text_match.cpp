/*
 * Substring tests over text fields, plus trimming: an exact search through string_view::find, and
 * a search that lowers only ASCII A to Z on both sides before comparing.
 */
#include "reader/text_match.h"

namespace sb {
namespace {

char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool contains(std::string_view field, std::string_view word) {
  return field.find(word) != std::string_view::npos;
}

// An empty word matches any field. The scan tries only the starts where the whole word still fits,
// so a field of 5 and a word of 3 try starts 0 to 2.
bool contains_ignoring_case(std::string_view field, std::string_view word) {
  if (word.empty()) return true;
  if (word.size() > field.size()) return false;
  const char first = lower(word[0]);
  const std::size_t last_start = field.size() - word.size();
  for (std::size_t i = 0; i <= last_start; ++i) {
    if (lower(field[i]) != first) continue;
    std::size_t j = 1;
    while (j < word.size() && lower(field[i + j]) == lower(word[j])) ++j;
    if (j == word.size()) return true;
  }
  return false;
}

std::string_view trimmed(std::string_view field) {
  const std::size_t first = field.find_first_not_of(' ');
  // A field that is empty or all spaces gives an empty view.
  if (first == std::string_view::npos) return {};
  const std::size_t last = field.find_last_not_of(' ');
  return field.substr(first, last - first + 1);
}

}  // namespace sb
