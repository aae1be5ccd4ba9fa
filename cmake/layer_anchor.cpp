// Keeps a layer library valid while its folders hold no sources yet.
namespace vantro_layer_anchor {
int Anchor() { return 0; }
}  // namespace vantro_layer_anchor
