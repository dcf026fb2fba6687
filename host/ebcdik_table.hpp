// Single-byte conversion tables between EBCDIK and the server's single-byte
// code (ASCII with JIS X 0201 katakana at 0xA1 to 0xDF).
#pragma once

namespace sqahost {

// Each table has 256 entries; a byte without a counterpart converts to the
// substitute character of the target code.
const unsigned char* ebcdik_to_server();
const unsigned char* server_to_ebcdik();

} // namespace sqahost
