// What every page of orbhost's has: its start with the styles, a catcher of script errors,
// and at its end a self-test that records in the page what a person would see of it, where
// a browser's dump of the page reads it.
#pragma once

#include <string>
#include <string_view>

namespace orbhost {

// The page's first bytes up to its <body>, and the title escaped. mark, the page's first
// line after the doctype, tells orbhost later that it wrote the file.
std::string PageStart(std::string_view mark, const std::string& title, std::string_view style);

// The first bytes of a page that PageStart begins with this mark.
std::string PageMark(std::string_view mark);

// The self-test and the page's end. The self-test runs once the page has loaded: every
// image but a hidden one must have loaded at the size its width and height attributes say
// (one marked data-optional may be missing), no script may have failed, and pageChecks, a
// script's text defining window.orbPageChecks = async function (record, note) {...}, adds
// the page's own; record(ok, text) counts a check, note(text) tells a fact. The findings go
// into <pre id="self-test">, a line each ("ok ...", "FAIL ...", "note ..."), with its
// data-result "pass" or "fail" once all are done.
std::string PageEnd(std::string_view pageChecks, std::string_view pageScript);

} // namespace orbhost
