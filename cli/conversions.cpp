// SPDX-License-Identifier: MIT
#include "conversions.hpp"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "idna_diagnosis.hpp"

namespace xnprep::cli {

// Looks up the symbolic name and the library's message for code in family f. When the family has
// no name for the code, detail becomes the family name and the number (e.g. "idna code 77"),
// overwriting any detail the caller wrote first, so failure_name still has text to show. Returning
// false lets each convert end with return library_failure(...).
bool library_failure(Outcome &outcome, family f, int code) {
  outcome.code_name = code_name(f, code);
  outcome.message = code_message(f, code);
  if (outcome.code_name == nullptr)
    std::snprintf(outcome.detail, sizeof outcome.detail, "%s code %d", family_name(f), code);
  return false;
}

// code_name is cleared so that report_failure prints no library code and failure_name falls
// through to tool_code. detail is left as the caller wrote it, so it may be filled before or after
// this call.
bool tool_failure(Outcome &outcome, const char *tool_code, const char *message) {
  outcome.code_name = nullptr;
  outcome.tool_code = tool_code;
  outcome.message = message;
  return false;
}

namespace {

// Takes ownership of a zero-terminated string the library allocated. text points into block, so
// the result stays valid exactly as long as the outcome holds it, and size comes from strlen.
bool succeed_with_block(Outcome &outcome, char *block) {
  outcome.block.reset(block);
  outcome.text = block;
  outcome.size = std::strlen(block);
  return true;
}

// text stays null here: echo tells the printer to show the item itself, and ThroughLocale returns
// early on it instead of converting a result back.
bool succeed_with_echo(Outcome &outcome) {
  outcome.echo = true;
  return true;
}

// Each setting adds its IDNA2003 flag bit, and both off give 0.
int idna_flags(const Settings &settings) {
  return (settings.allow_unassigned ? IDNA_ALLOW_UNASSIGNED : 0) |
         (settings.use_std3_ascii_rules ? IDNA_USE_STD3_ASCII_RULES : 0);
}

// convert(points, length) on the code points of an item that the caller has checked to
// be UTF-8 (or converted to it).
template <typename Convert>
bool on_code_points(Item item, Outcome &outcome, Convert convert) {
  // length receives the number of code points. points is freed when this function returns, so
  // convert must copy anything it keeps rather than hold the pointer.
  std::size_t length = 0;
  const unique_block<std::uint32_t> points(
      ::stringprep_utf8_to_ucs4(item.text, static_cast<ssize_t>(item.size), &length));
  // The decoder returns only a pointer, so a null one is reported under STRINGPREP_ICONV_ERROR.
  if (points == nullptr)
    return library_failure(outcome, family::stringprep, STRINGPREP_ICONV_ERROR);
  return convert(points.get(), length);
}

// Whole domain names through one of the IDNA name functions: the UTF-8 one, or with
// --locale the one for the locale's charset.
// A failure of ToASCII names the label that fails and, for IDNA_STRINGPREP_ERROR, Nameprep's
// reason (ToUnicode fails only on text it cannot read or write).
class IdnaName final : public Converter {
 public:
  using Function = idna_rc (*)(const char *, char **, int);
  // to_ascii also turns on the failure explanation in convert; to_unicode only picks the function.
  enum class Operation { to_ascii, to_unicode };
  // The four functions come from two choices, the operation and --locale. The lz ones read the
  // locale's charset and the 8z ones read UTF-8, which is why make_converter does not wrap this
  // class in ThroughLocale.
  IdnaName(const Settings &settings, Operation operation)
      : flags_(idna_flags(settings)),
        locale_(settings.locale),
        explains_(operation == Operation::to_ascii),
        function_(operation == Operation::to_ascii
                      ? (locale_ ? ::idna_to_ascii_lz : ::idna_to_ascii_8z)
                      : (locale_ ? ::idna_to_unicode_lzlz : ::idna_to_unicode_8z8z)) {}
  bool convert(Item item, Outcome &outcome) override {
    char *out = nullptr;
    // These functions take no size, so they rely on Item's zero at text[size]. On success, out
    // holds a library-allocated string.
    const int rc = function_(item.text, &out, flags_);
    if (rc == IDNA_SUCCESS) return succeed_with_block(outcome, out);
    // Iconv and allocation errors say nothing about a label, so only ToASCII's other failures get
    // the explanation. With --locale the item is first turned into UTF-8 for
    // explain_to_ascii_failure, and if that conversion fails, the failure goes out with no detail.
    if (explains_ && rc != IDNA_ICONV_ERROR && rc != IDNA_MALLOC_ERROR) {
      if (!locale_) {
        explain_to_ascii_failure({item.text, item.size}, flags_, outcome);
      } else if (const auto utf8 = locale_to_utf8({item.text, item.size})) {
        explain_to_ascii_failure(*utf8, flags_, outcome);
      }
    }
    // This runs after the explanation, so the detail it wrote is kept unless the code has no name.
    return library_failure(outcome, family::idna, rc);
  }

 private:
  int flags_;
  bool locale_;
  bool explains_;
  Function function_;
};

// Whole domain names through UTS #46 ToASCII or ToUnicode.  A name for which processing
// records status codes fails with them, also in ToUnicode, which still produces a string.
class Uts46Name final : public Converter {
 public:
  using Function = int (*)(const char *, std::size_t, char **, int, std::uint64_t *);
  // function is xnprep_uts46_to_ascii or xnprep_uts46_to_unicode, as make_utf8_converter picks it,
  // and the flags are taken whole from settings.uts46_flags.
  Uts46Name(const Settings &settings, Function function)
      : flags_(settings.uts46_flags), function_(function) {}
  bool convert(Item item, Outcome &outcome) override {
    char *out = nullptr;
    std::uint64_t recorded = 0;
    // recorded receives the status codes as a bit set; 0 means none were recorded.
    const int rc = function_(item.text, item.size, &out, flags_, &recorded);
    // owner takes out at once, so a string produced alongside a failure, as ToUnicode does, is
    // freed on the failure path too.
    unique_block<char> owner(out);
    if (rc != XNPREP_UTS46_SUCCESS) {
      // With codes recorded, detail reads "UTS46 [B5, B6]", and detail_names_failure makes
      // failure_name print it instead of the code name. With none recorded, only the return code
      // is reported.
      if (recorded != 0) {
        const std::string codes = uts46::errors(recorded).to_string();
        std::snprintf(outcome.detail, sizeof outcome.detail, "UTS46 %s", codes.c_str());
        outcome.detail_names_failure = true;
      }
      return library_failure(outcome, family::uts46, rc);
    }
    // release hands the string from owner to outcome.block, so only the outcome frees it.
    return succeed_with_block(outcome, owner.release());
  }

 private:
  int flags_;
  Function function_;
};

class Prep final : public Converter {
 public:
  // profile_ keeps the pointer from settings, so that string must outlive the converter. Without
  // --allow-unassigned, STRINGPREP_NO_UNASSIGNED is passed; with it, no flag is passed.
  explicit Prep(const Settings &settings)
      : profile_(settings.profile),
        flags_(settings.allow_unassigned ? 0 : STRINGPREP_NO_UNASSIGNED) {}
  bool convert(Item item, Outcome &outcome) override {
    char *out = nullptr;
    // Any code but STRINGPREP_OK fails. On success, out is a library-allocated string.
    const int rc = ::stringprep_profile(item.text, &out, profile_, flags_);
    if (rc != STRINGPREP_OK) return library_failure(outcome, family::stringprep, rc);
    return succeed_with_block(outcome, out);
  }

 private:
  const char *profile_;
  int flags_;
};

class PunycodeEncode final : public Converter {
 public:
  bool convert(Item item, Outcome &outcome) override {
    // A failed encoding carries its own error code, which is passed on as a punycode failure.
    return on_code_points(item, outcome, [&](const std::uint32_t *points, std::size_t length) {
      auto encoded = xnprep::punycode_encode(points, length);
      if (!encoded) return library_failure(outcome, family::punycode, encoded.error().code());
      // Kept until the next item, as the outcome's text.
      output_ = std::move(*encoded);
      // outcome.block stays empty, so nothing is freed with the outcome. The text lives in
      // output_, and the next convert on this converter replaces it.
      outcome.text = output_.c_str();
      outcome.size = output_.size();
      return true;
    });
  }

 private:
  std::string output_;
};

class PunycodeDecode final : public Converter {
 public:
  bool convert(Item item, Outcome &outcome) override {
    // Every decoded code point takes at least one byte of the input.
    if (points_.size() < item.size + 1) points_.resize(item.size + 1);
    // Going in, length is the room for code points without the spare slot; coming out, it is the
    // number of code points decoded.
    std::size_t length = points_.size() - 1;
    // The null last argument asks for no case flags.
    const int rc = ::punycode_decode(item.size, item.text, &length, points_.data(), nullptr);
    if (rc != PUNYCODE_SUCCESS) return library_failure(outcome, family::punycode, rc);
    // The decoder lets the low surrogates through, which well-formed UTF-8 cannot carry.
    for (std::size_t i = 0; i < length; ++i) {
      // This is reported as the tool's own failure. For example, a third code point of 0xDC00
      // gives "U+DC00 at character 3", counting from 1.
      if (points_[i] >= 0xD800 && points_[i] <= 0xDFFF) {
        std::snprintf(outcome.detail, sizeof outcome.detail, "U+%04X at character %zu",
                      static_cast<unsigned>(points_[i]), i + 1);
        return tool_failure(
            outcome, "XNPREP_TOOL_SURROGATE",
            "the decoded text holds a surrogate code point, which UTF-8 cannot carry");
      }
    }
    // length is at most points_.size() - 1, so the spare slot for this zero always exists.
    points_[length] = 0;
    std::size_t written = 0;
    // written receives the byte count, which is used as size, so no strlen pass is needed.
    char *out =
        ::stringprep_ucs4_to_utf8(points_.data(), static_cast<ssize_t>(length), nullptr, &written);
    // As in on_code_points, a null pointer is the only sign of failure and is reported under
    // STRINGPREP_ICONV_ERROR.
    if (out == nullptr) return library_failure(outcome, family::stringprep, STRINGPREP_ICONV_ERROR);
    // The block is owned directly rather than through succeed_with_block, because its size is
    // already known.
    outcome.block.reset(out);
    outcome.text = out;
    outcome.size = written;
    return true;
  }

 private:
  std::vector<std::uint32_t> points_;
};

class Nfkc final : public Converter {
 public:
  bool convert(Item item, Outcome &outcome) override {
    // The normalizer returns only a pointer, so a null one is reported as STRINGPREP_NFKC_FAILED.
    char *out = ::stringprep_utf8_nfkc_normalize(item.text, static_cast<ssize_t>(item.size));
    if (out == nullptr) return library_failure(outcome, family::stringprep, STRINGPREP_NFKC_FAILED);
    return succeed_with_block(outcome, out);
  }
};

class TldCheck final : public Converter {
 public:
  // Like IdnaName, this picks the lz function with --locale, so make_converter leaves it
  // unwrapped.
  explicit TldCheck(const Settings &settings) : locale_(settings.locale) {}
  bool convert(Item item, Outcome &outcome) override {
    // position receives the index, from 0, of the first code point the table refuses; 2 prints as
    // "at character 3". Only TLD_INVALID writes the detail, so other codes get none.
    std::size_t position = 0;
    const int rc = locale_ ? ::tld_check_lz(item.text, &position, nullptr)
                           : ::tld_check_8z(item.text, &position, nullptr);
    // A name that passes is echoed, not copied.
    if (rc == TLD_SUCCESS) return succeed_with_echo(outcome);
    if (rc == TLD_INVALID)
      std::snprintf(outcome.detail, sizeof outcome.detail, "at character %zu", position + 1);
    return library_failure(outcome, family::tld, rc);
  }

 private:
  bool locale_;
};

class TldGet final : public Converter {
 public:
  bool convert(Item item, Outcome &outcome) override {
    // The code points are passed with their count, and on success tld_get_4 allocates the domain
    // into out.
    return on_code_points(item, outcome, [&](const std::uint32_t *points, std::size_t length) {
      char *out = nullptr;
      const int rc = ::tld_get_4(points, length, &out);
      if (rc != TLD_SUCCESS) return library_failure(outcome, family::tld, rc);
      return succeed_with_block(outcome, out);
    });
  }
};

class Pr29 final : public Converter {
 public:
  bool convert(Item item, Outcome &outcome) override {
    // The item is taken as zero-terminated UTF-8. Any code but PR29_SUCCESS fails, and a passing
    // string is echoed.
    const int rc = ::pr29_8z(item.text);
    if (rc != PR29_SUCCESS) return library_failure(outcome, family::pr29, rc);
    return succeed_with_echo(outcome);
  }
};

// The IDNA2008 registration checks of a name; a name that passes is printed as it is.
class Idna2008Check final : public Converter {
 public:
  bool convert(Item item, Outcome &outcome) override {
    // check returns either success or an error that carries its own family, so the reported code
    // may come from any family the checks use.
    const auto checked = idna2008::check({item.text, item.size});
    if (checked) return succeed_with_echo(outcome);
    const error &e = checked.error();
    // no_position means the broken rule has no single code point. Otherwise the position counts
    // from 0 and is printed from 1.
    if (e.position() != error::no_position)
      std::snprintf(outcome.detail, sizeof outcome.detail, "at character %zu", e.position() + 1);
    return library_failure(outcome, e.family(), e.code());
  }
};

// Runs a converter of UTF-8 text on text in the locale's charset: the item is converted
// to UTF-8 on the way in and the result back on the way out.
class ThroughLocale final : public Converter {
 public:
  explicit ThroughLocale(std::unique_ptr<Converter> inner) : inner_(std::move(inner)) {}
  // The zero at text[size] ends the input for stringprep_locale_to_utf8. utf8 is freed when this
  // function returns, after inner_ has used it.
  bool convert(Item item, Outcome &outcome) override {
    const unique_block<char> utf8(::stringprep_locale_to_utf8(item.text));
    if (utf8 == nullptr) {
      // errno is read straight after the failed call, before snprintf or any other call can change
      // it. detail then reads "CHARSET=<charset>: <strerror text>".
      describe_charset_error(outcome, errno);
      return tool_failure(outcome, "XNPREP_TOOL_CHARSET_TO_UTF8",
                          "cannot convert the item from the locale's charset to UTF-8");
    }
    // The UTF-8 text is zero-terminated, so its size comes from strlen. An inner failure returns
    // with the outcome as inner_ left it.
    if (!inner_->convert({utf8.get(), std::strlen(utf8.get())}, outcome)) return false;
    // An echoed item is printed from the original bytes in the locale's charset, so there is
    // nothing to convert back.
    if (outcome.echo) return true;
    // outcome.text still points at the inner result (in block, or in PunycodeEncode's member). It
    // stays valid through this call, because succeed_with_block replaces block only afterwards.
    char *local = ::stringprep_utf8_to_locale(outcome.text);
    if (local == nullptr) {
      describe_charset_error(outcome, errno);
      return tool_failure(outcome, "XNPREP_TOOL_UTF8_TO_CHARSET",
                          "cannot convert the result to the locale's charset");
    }
    return succeed_with_block(outcome, local);
  }

 private:
  // The detail pairs the charset name as the library reads it from CHARSET with the text strerror
  // gives for error.
  static void describe_charset_error(Outcome &outcome, int error) {
    std::snprintf(outcome.detail, sizeof outcome.detail, "CHARSET=%s: %s",
                  ::stringprep_locale_charset(), std::strerror(error));
  }

  std::unique_ptr<Converter> inner_;
};

// There is one converter per command. to_ascii and to_unicode pick UTS #46 or IDNA2003 by
// settings.uts46.
std::unique_ptr<Converter> make_utf8_converter(const Settings &settings) {
  switch (settings.command) {
    case Command::to_ascii:
      if (settings.uts46) return std::make_unique<Uts46Name>(settings, ::xnprep_uts46_to_ascii);
      return std::make_unique<IdnaName>(settings, IdnaName::Operation::to_ascii);
    case Command::to_unicode:
      if (settings.uts46) return std::make_unique<Uts46Name>(settings, ::xnprep_uts46_to_unicode);
      return std::make_unique<IdnaName>(settings, IdnaName::Operation::to_unicode);
    case Command::prep:
      return std::make_unique<Prep>(settings);
    case Command::punycode_encode:
      return std::make_unique<PunycodeEncode>();
    case Command::punycode_decode:
      return std::make_unique<PunycodeDecode>();
    case Command::nfkc:
      return std::make_unique<Nfkc>();
    case Command::tld_check:
      return std::make_unique<TldCheck>(settings);
    case Command::tld_get:
      return std::make_unique<TldGet>();
    case Command::pr29:
      return std::make_unique<Pr29>();
    case Command::idna2008_check:
      return std::make_unique<Idna2008Check>();
  }
  // This is reached only by a Command value outside its enumerators.
  return nullptr;
}

}  // namespace

// Returns the command's UTF-8 converter, wrapped in ThroughLocale when --locale is given and the
// converter does not read the locale's charset itself.
std::unique_ptr<Converter> make_converter(const Settings &settings) {
  auto converter = make_utf8_converter(settings);
  // IDNA2003 and the TLD check read the locale's charset themselves (their lz functions).
  const bool native_locale =
      ((settings.command == Command::to_ascii || settings.command == Command::to_unicode) &&
       !settings.uts46) ||
      settings.command == Command::tld_check;
  // For example, to-ascii --locale stays unwrapped, while to-ascii --uts46 --locale, tld get
  // --locale and prep --locale are wrapped.
  if (settings.locale && !native_locale)
    converter = std::make_unique<ThroughLocale>(std::move(converter));
  return converter;
}

}  // namespace xnprep::cli
