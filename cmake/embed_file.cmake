# Writes a C++ source that gives the bytes of a file to the program, the same
# way on every system.
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DHEADER=<include> -DNAMESPACE=<ns> -DFUNCTION=<name> -P embed_file.cmake
# The source defines `std::string_view NAMESPACE::FUNCTION()`, declared in HEADER.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
get_filename_component(name ${INPUT} NAME)
file(WRITE ${OUTPUT}.new
  "// Made by the build from ${name}.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace ${NAMESPACE} {\nnamespace {\n\nconstexpr unsigned char kBytes[] = {\n${bytes}\n};\n\n}  // namespace\n\n"
  "std::string_view ${FUNCTION}() { return {reinterpret_cast<const char*>(kBytes), sizeof kBytes}; }\n\n"
  "}  // namespace ${NAMESPACE}\n")
file(RENAME ${OUTPUT}.new ${OUTPUT})
