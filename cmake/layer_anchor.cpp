// Keeps a layer library valid while its folders hold no sources yet. Internal linkage, so the
// copies in several libraries never clash when they are linked whole.
namespace {
[[maybe_unused]] int Anchor() {
    return 0;
}
}  // namespace
