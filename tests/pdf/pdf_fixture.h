#pragma once

#include <map>
#include <string>
#include <vector>

namespace tamsel::test {

// A PDF file of `objects`, numbered from 1 (each the text between "obj" and
// "endobj"), with a classic cross-reference table and a trailer of `trailer`
// and /Size, written by hand so that the reader under test reads a file it
// did not make.
std::string ClassicPdf(const std::vector<std::string>& objects, const std::string& trailer = "/Root 1 0 R");

// `pdf` with an incremental update of `objects` (number → text) whose
// trailer is `trailer` with /Size and /Prev.
std::string WithUpdate(const std::string& pdf, const std::map<unsigned, std::string>& objects,
                       const std::string& trailer = "/Root 1 0 R");

// The objects of a one-page form with one text field "Nom" of two widgets,
// each with its own keys: catalog 1, pages 2, page 3, content 4, field 5,
// widgets 6 and 7.
std::vector<std::string> SmallFormObjects();

}  // namespace tamsel::test
