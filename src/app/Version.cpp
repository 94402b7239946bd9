namespace pb {
const char* gameVersion() { return "0.1"; }
}  // namespace pb
