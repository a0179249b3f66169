// The suite's long-option parser. Words are scanned left to right; in
// permute mode the non-option words skipped so far are moved behind the
// options by exchanging blocks of the caller's vector in place.
#include "getopt.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "progname.h"
#include "printable.h"

// Each getopt call goes through scan, which takes the next word of argv once nextchar is used up
// and passes it to long_option or short_option. The outcome is the return value, with any argument
// in optarg, and -1 ends the scan with optind at the first word left for the program. The scanning
// position and ordering mode are kept in variables of this file between calls, so only one
// argument vector can be scanned at a time. Setting optind to 0 starts a new scan.
char *optarg = nullptr;
int optind = 0;
int opterr = 1;
int optopt = '?';

namespace {

// What a non-option word does: end the scan, be skipped and moved behind the options, or be
// returned in place as code 1 with the word in optarg.
enum Ordering { require_order, permute, return_in_order };

// Private scanning state, reset whenever optind is set to 0.
const char *nextchar = nullptr;  // rest of the current word of short options
Ordering ordering = permute;
int first_nonopt = 1;  // the block of non-options skipped so far
int last_nonopt = 1;

// A lone "-" and an empty word both count as non-options, so past this test a word has at least
// one character after its dash.
bool is_nonoption(const char *word) { return word[0] != '-' || word[1] == '\0'; }

// Moves the skipped non-options [first_nonopt, last_nonopt) behind the
// options [last_nonopt, optind) that followed them, each keeping its order.
void exchange(char **argv) {
  std::rotate(argv + first_nonopt, argv + last_nonopt, argv + optind);
  // The block starts later by the number of option words moved ahead of it. For the words a -x b,
  // the indices 1, 2 and optind 3 become 2 and 3, and the vector reads -x a b.
  first_nonopt += optind - last_nonopt;
  last_nonopt = optind;
}

const char *initialize(const char *optstring) {
  // Scanning starts at 1 because argv[0] is the program's name.
  first_nonopt = last_nonopt = optind = 1;
  nextchar = nullptr;
  // A prefix in optstring takes precedence over POSIXLY_CORRECT, which is read only here, so the
  // mode holds until the next reset.
  if (optstring[0] == '-') {
    ordering = return_in_order;
    ++optstring;
  } else if (optstring[0] == '+') {
    ordering = require_order;
    ++optstring;
  } else if (std::getenv("POSIXLY_CORRECT") != nullptr) {
    ordering = require_order;
  } else {
    ordering = permute;
  }
  return optstring;
}

// A leading colon in optstring lets the caller tell a missing argument from an unknown option. The
// mode prefix must already be stripped.
int missing_argument_code(const char *optstring) { return optstring[0] == ':' ? ':' : '?'; }

// A word that begins with "--" (or a single '-' in long-only mode). Returns
// 0 with *handled false when long-only mode should retry it as short options.
int long_option(int argc, char **argv, const char *optstring, const struct option *longopts,
                int *longind, bool long_only, bool *handled) {
  *handled = true;
  const char *word = argv[optind];
  const bool double_dash = word[1] == '-';
  const char *name = nextchar;
  const char *name_end = name;
  while (*name_end != '\0' && *name_end != '=') ++name_end;
  const std::size_t name_len = static_cast<std::size_t>(name_end - name);

  const struct option *found = nullptr;
  int found_index = 0;
  bool exact = false, ambiguous = false;
  for (int i = 0; longopts[i].name != nullptr; ++i) {
    // Only the typed length is compared, so an abbreviation matches each name it begins.
    if (std::strncmp(longopts[i].name, name, name_len) != 0) continue;
    // A full-length match wins over longer names: with help and help-fonts in the table, --help is
    // exact, while --hel is ambiguous.
    if (std::strlen(longopts[i].name) == name_len) {
      found = &longopts[i];
      found_index = i;
      exact = true;
      break;
    }
    if (found == nullptr) {
      found = &longopts[i];
      found_index = i;
    } else {
      ambiguous = true;
    }
  }

  if (ambiguous && !exact) {
    if (opterr)
      std::fprintf(stderr, "%s: the option `%s' is ambiguous\n", progname, printable(word).c_str());
    nextchar = nullptr;
    ++optind;
    return '?';
  }

  if (found != nullptr) {
    // Stepping past the option word first makes optind the index of a possible separate argument.
    ++optind;
    nextchar = nullptr;
    if (*name_end == '=') {
      if (found->has_arg == no_argument) {
        if (opterr) {
          if (double_dash)
            std::fprintf(stderr, "%s: the option `--%s' doesn't allow an argument\n", progname,
                         found->name);
          else
            std::fprintf(stderr, "%s: the option `%c%s' doesn't allow an argument\n", progname,
                         word[0], found->name);
        }
        return '?';
      }
      optarg = const_cast<char *>(name_end + 1);
    } else if (found->has_arg == required_argument) {
      if (optind < argc) {
        optarg = argv[optind++];
      } else {
        if (opterr)
          std::fprintf(stderr, "%s: the option `%s' requires an argument\n", progname,
                       printable(argv[optind - 1]).c_str());
        return missing_argument_code(optstring);
      }
    } else {
      // An optional argument counts only when joined with '='; the following word is left to be
      // scanned by itself.
      optarg = nullptr;
    }
    if (longind != nullptr) *longind = found_index;
    // With a flag pointer the value is stored through it and 0 is returned, so the caller
    // identifies the option by *longind.
    if (found->flag != nullptr) {
      *found->flag = found->val;
      return 0;
    }
    return found->val;
  }

  // optind and nextchar are still unchanged here, so short_option can start at the word's first
  // letter.
  if (long_only && !double_dash && std::strchr(optstring, *nextchar) != nullptr) {
    *handled = false;
    return 0;
  }
  if (opterr) {
    if (double_dash)
      std::fprintf(stderr, "%s: the option `--%s' is unrecognized\n", progname,
                   printable(nextchar).c_str());
    else
      std::fprintf(stderr, "%s: the option `%c%s' is unrecognized\n", progname, word[0],
                   printable(nextchar).c_str());
  }
  nextchar = nullptr;
  ++optind;
  return '?';
}

int short_option(int argc, char **argv, const char *optstring) {
  const char c = *nextchar++;
  // strchr would find the terminating null of optstring, hence the separate test for it.
  const char *entry = c == '\0' ? nullptr : std::strchr(optstring, c);
  // In -ab, optind stays on the word for a and advances with b. The argument cases below depend on
  // this.
  if (*nextchar == '\0') ++optind;

  // A colon is found in optstring as argument syntax, never as an option letter.
  if (entry == nullptr || c == ':') {
    if (opterr)
      std::fprintf(stderr, "%s: illegal option -- %s\n", progname,
                   printable(std::string(1, c).c_str()).c_str());
    optopt = c;
    return '?';
  }
  if (entry[1] == ':') {
    if (entry[2] == ':') {
      if (*nextchar != '\0') {
        optarg = const_cast<char *>(nextchar);
        // Text left in the word means optind has not advanced yet, so the rest is taken as the
        // argument and the word is passed here.
        ++optind;
      } else {
        optarg = nullptr;
      }
      nextchar = nullptr;
    } else {
      if (*nextchar != '\0') {
        optarg = const_cast<char *>(nextchar);
        ++optind;
      } else if (optind == argc) {
        if (opterr) std::fprintf(stderr, "%s: option requires an argument -- %c\n", progname, c);
        optopt = c;
        nextchar = nullptr;
        return missing_argument_code(optstring);
      } else {
        optarg = argv[optind++];
      }
      nextchar = nullptr;
    }
  }
  return c;
}

int scan(int argc, char **argv, const char *optstring, const struct option *longopts, int *longind,
         bool long_only) {
  optarg = nullptr;
  if (optind == 0) {
    optstring = initialize(optstring);
  } else if (optstring[0] == '-' || optstring[0] == '+') {
    // Later calls get the same optstring, so the mode prefix is skipped each time to keep
    // optstring[0] free for the colon test.
    ++optstring;
  }

  if (nextchar == nullptr || *nextchar == '\0') {
    if (ordering == permute) {
      // Options were consumed after a skipped block, so they are moved ahead of it before more
      // non-options join it. With no block, its start simply moves up to optind.
      if (first_nonopt != last_nonopt && last_nonopt != optind)
        exchange(argv);
      else if (last_nonopt != optind)
        first_nonopt = optind;
      while (optind < argc && is_nonoption(argv[optind])) ++optind;
      last_nonopt = optind;
    }

    if (optind != argc && std::strcmp(argv[optind], "--") == 0) {
      // The "--" itself goes ahead of the skipped words, and everything after it joins them: a --
      // -b becomes -- a -b, with optind left at a.
      ++optind;
      if (first_nonopt != last_nonopt && last_nonopt != optind)
        exchange(argv);
      else if (first_nonopt == last_nonopt)
        first_nonopt = optind;
      last_nonopt = argc;
      optind = argc;
    }

    if (optind == argc) {
      // Back up to the first skipped word, so that the program finds its operands from optind to
      // argc.
      if (first_nonopt != last_nonopt) optind = first_nonopt;
      return -1;
    }

    if (is_nonoption(argv[optind])) {
      if (ordering == require_order) return -1;
      optarg = argv[optind++];
      return 1;
    }

    const char *word = argv[optind];
    // In long-only mode a single-dash word is tried as a long name unless it is just one letter
    // that optstring contains.
    if (longopts != nullptr &&
        (word[1] == '-' ||
         (long_only && (word[2] != '\0' || std::strchr(optstring, word[1]) == nullptr)))) {
      nextchar = word + (word[1] == '-' ? 2 : 1);
      bool handled = false;
      int result = long_option(argc, argv, optstring, longopts, longind, long_only, &handled);
      if (handled) return result;
    } else {
      nextchar = word + 1;
    }
  }
  return short_option(argc, argv, optstring);
}

}  // namespace

int getopt_long(int argc, char **argv, const char *optstring, const struct option *longopts,
                int *longind) {
  return scan(argc, argv, optstring, longopts, longind, false);
}

// Here -help is first looked up as a long name, whereas getopt_long reads it as the letters h, e,
// l and p.
int getopt_long_only(int argc, char **argv, const char *optstring, const struct option *longopts,
                     int *longind) {
  return scan(argc, argv, optstring, longopts, longind, true);
}
