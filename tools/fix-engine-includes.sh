#!/usr/bin/env bash
# Rewrites includes of engine headers from their old top-level paths ("engine/GameObject.h") to
# the engine's sub-folders ("engine/scene/GameObject.h"). Usage: fix-engine-includes.sh FILE...
# (no arguments: every C++ file of the repository). Safe to run more than once.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
script=""
while read -r dir names; do
  for n in $names; do
    script+="s#\"engine/$n\\.h\"#\"engine/$dir/$n.h\"#g;"
  done
done <<'MAP'
math Bounds Color Ray Random Spline
scene Component Event GameObject Instantiate Object PrimitiveObject Reflection Routine Scene SceneLoader SplineController Time Transform World
render Camera GLRenderBackend ImageFile LineRenderer Material Mesh MeshFilter MeshLibrary MeshPrimitives MeshRenderer NullRenderBackend RenderBackend RenderSettings RenderSystem Renderer Ribbon RibbonRenderer Shader SkinnedMeshRenderer Sprite SpriteRenderer Texture2D TrailRenderer
io Assets Files Log Paths Preferences Threads
input Input WindowEvents
physics TriggerCounter
animation AnimationCurve
MAP
if [ $# -eq 0 ]; then
  cd "$root"
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.inl')
  set -- "${files[@]}"
fi
sed -i -e "$script" "$@"
