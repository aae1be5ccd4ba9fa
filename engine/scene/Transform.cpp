/*
 * Keeps only the local position, rotation and scale, and works out world values on demand by
 * walking the parent links, so there is no cached pose to refresh after a change. World setters go
 * the other way: they carry the value through the parent's inverse and store the local result.
 * SetParent keeps the child list, the scene's root list and the object's scene pointer in step,
 * then lets World bring the active flags up to date. The free functions turn Euler angles and
 * directions into the unit quaternions used throughout.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/io/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Engine {

// The rightmost factor acts first. A positive x tips forward downwards: (90, 0, 0) takes +Z to -Y.
glm::quat EulerToQuat(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& qIn) {
    // Inverse of Y * X * Z: from the rotation matrix m = Ry Rx Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]
    const float sx = std::clamp(-m[2][1], -1.f, 1.f);
    // asin only yields -90 to 90, so steeper angles come back as an equal rotation in other
    // numbers: (100, 0, 0) returns as (80, 180, 180).
    float x = std::asin(sx);
    float y, z;
    // Near x = ±90 degrees both atan2 arguments below shrink to zero, and y and z turn about the
    // same line. z is then fixed at 0 and y takes the whole turn: (90, 30, 10) returns as (90, 20,
    // 0).
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Brings each angle into 0 to 360, so -30 becomes 330. The second test matters after the
    // first: a tiny negative plus 360 can round to exactly 360.
    for (int i = 0; i < 3; ++i) {
        if (deg[i] < 0.f) deg[i] += 360.f;
        if (deg[i] >= 360.f) deg[i] -= 360.f;
    }
    return deg;
}

// Forward is kept exact and `upIn` gives way: right is up x forward, and the real up is then
// recomputed as forward x right.
glm::quat LookRotation(const glm::vec3& forwardIn, const glm::vec3& upIn) {
    const float len = glm::length(forwardIn);
    // Written as a negated test so that NaN lengths also return the identity.
    if (!(len > 1e-8f)) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forwardIn / len;
    glm::vec3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) {
        // Up parallel to forward: pick any perpendicular.
        r = glm::cross(std::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0), f);
    }
    // The cross product's length is the sine of the angle between its inputs, so it must be
    // rescaled before it can be a matrix column.
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

// glm::rotation expects unit vectors, hence the divisions. With a zero-length input there is no
// direction to turn, and the identity is returned.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (!(lf > 1e-8f) || !(lt > 1e-8f)) return glm::quat(1, 0, 0, 0);
    return glm::rotation(from / lf, to / lt);
}

void Transform::SetLocalRotation(const glm::quat& q) {
    m_localRotation = glm::normalize(q);
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(m_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    m_localRotation = EulerToQuat(degrees);
}

// Points are scaled, then rotated, then moved, and the parent's matrix is applied after that. Each
// call recurses to the root, so its cost grows with depth.
glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.f), m_localPosition) *
                      glm::mat4_cast(m_localRotation) * glm::scale(glm::mat4(1.f), m_localScale);
    return m_parent ? m_parent->localToWorldMatrix() * local : local;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    return m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
}

// If the parent has zero scale on an axis, InverseTransformPoint gives 0 for that local
// coordinate.
void Transform::SetPosition(const glm::vec3& p) {
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(p) : p;
}

glm::quat Transform::rotation() const {
    return m_parent ? m_parent->rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    const glm::quat n = glm::normalize(q);
    // World rotation is parent * local, so local is inverse(parent) * world. Under a parent turned
    // 90 degrees about Y, a world turn of 120 is stored as 30.
    m_localRotation = m_parent ? glm::normalize(glm::inverse(m_parent->rotation()) * n) : n;
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::lossyScale() const {
    return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

// A zero direction resets the world rotation to the identity, through LookRotation.
void Transform::SetForward(const glm::vec3& direction) {
    SetRotation(LookRotation(direction, glm::vec3(0, 1, 0)));
}

// Takes the shortest arc from world up, so the previous heading is not kept.
void Transform::SetUp(const glm::vec3& direction) {
    SetRotation(FromToRotation(glm::vec3(0, 1, 0), direction));
}

// The same scale, rotate, move order as localToWorldMatrix, without building matrices. With
// position (1, 0, 0), scale 2 and no rotation, (1, 0, 0) maps to (3, 0, 0).
glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    const glm::vec3 local = m_localPosition + m_localRotation * (m_localScale * p);
    return m_parent ? m_parent->TransformPoint(local) : local;
}

// Undoes TransformPoint from the outermost ancestor inwards: subtract the position, unrotate, then
// divide by the scale.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    const glm::vec3 inParent = m_parent ? m_parent->InverseTransformPoint(p) : p;
    const glm::vec3 unrotated = glm::inverse(m_localRotation) * (inParent - m_localPosition);
    // A flattened axis has no inverse; it yields 0 instead of an infinity or NaN.
    return glm::vec3(m_localScale.x != 0.f ? unrotated.x / m_localScale.x : 0.f,
                     m_localScale.y != 0.f ? unrotated.y / m_localScale.y : 0.f,
                     m_localScale.z != 0.f ? unrotated.z / m_localScale.z : 0.f);
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}

glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    const glm::vec3 local = m_localRotation * (m_localScale * v);
    return m_parent ? m_parent->TransformVector(local) : local;
}

glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    const glm::vec3 inParent = m_parent ? m_parent->InverseTransformVector(v) : v;
    const glm::vec3 unrotated = glm::inverse(m_localRotation) * inParent;
    return glm::vec3(m_localScale.x != 0.f ? unrotated.x / m_localScale.x : 0.f,
                     m_localScale.y != 0.f ? unrotated.y / m_localScale.y : 0.f,
                     m_localScale.z != 0.f ? unrotated.z / m_localScale.z : 0.f);
}

// A local delta is rotated but not scaled, so its length is in world units whatever the object's
// scale.
void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    SetPosition(position() + (worldSpace ? delta : rotation() * delta));
}

// Multiplying on the left turns about world axes, on the right about the object's own. Normalizing
// keeps rounding errors from building up over many calls.
void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat r = EulerToQuat(eulerDegrees);
    if (worldSpace)
        SetRotation(r * rotation());
    else
        m_localRotation = glm::normalize(m_localRotation * r);
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    const float len = glm::length(axis);
    if (!(len > 1e-8f)) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), axis / len);
    // Swings the offset from the pivot: around the origin, 90 degrees about Y moves (1, 0, 0) to
    // (0, 0, -1).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    SetRotation(LookRotation(target - position(), worldUp));
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Log::Error("GetChild(" + std::to_string(index) + ") of '" + name() + "' with " +
                   std::to_string(childCount()) + " children");
        return nullptr;
    }
    return m_children[static_cast<std::size_t>(index)];
}

// A transform counts as a child of itself, which is how SetParent also refuses an object as its
// own parent. A null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    // A cycle would make the recursive pose functions and root() run forever.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("cannot parent '" + name() + "' under its own descendant '" + parent->name() +
                   "'");
        return;
    }
    // World values are computed through m_parent, so they must be read before the links change.
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();
    GameObject* go = gameObject();
    Scene* oldScene = go->scene();
    if (m_parent) {
        std::erase(m_parent->m_children, this);
    } else if (go->m_scene) {
        std::erase(go->m_scene->m_roots, go);
    }
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        // Only roots carry a scene pointer; a child's own m_scene stays null.
        go->m_scene = nullptr;
    } else {
        go->m_scene = oldScene;
        if (oldScene) oldScene->m_roots.push_back(go);
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Divides out the new parent's scale: world 6 under a parent of 2 is stored as 3. Where
        // the parent's scale is 0, the world value is stored as it is.
        const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.f);
        m_localScale = glm::vec3(ps.x != 0.f ? worldScale.x / ps.x : worldScale.x,
                                 ps.y != 0.f ? worldScale.y / ps.y : worldScale.y,
                                 ps.z != 0.f ? worldScale.z / ps.z : worldScale.z);
    }
    // Comes last because it can run handlers, which should find the links and the pose complete.
    if (World* w = World::Current()) w->RefreshActive(go);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    // Declared outside the branch because `list` may still point to it afterwards.
    std::vector<Transform*> roots;
    if (m_parent) {
        list = &m_parent->m_children;
    } else if (Scene* s = gameObject()->scene()) {
        for (GameObject* r : s->GetRootGameObjects()) roots.push_back(r->transform());
        list = &roots;
    }
    if (!list) return 0;
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (World* w = World::Current()) w->NoteHierarchyChanged();
    if (m_parent) {
        auto& list = m_parent->m_children;
        // Removed before clamping, so the index counts among the other siblings: in [A, B, C],
        // moving A to 2 gives [B, C, A].
        std::erase(list, this);
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else if (Scene* s = gameObject()->m_scene) {
        auto& list = s->m_roots;
        std::erase(list, gameObject());
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, gameObject());
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* child : m_children) {
        if (child->name() != head) continue;
        if (slash == std::string::npos) return child;
        // Names may repeat, so a child that matches but lacks the rest of the path does not end
        // the search; the next sibling of that name is tried.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Transform::DetachChildren() {
    // Iterates over a copy because SetParent erases each child from m_children.
    const auto children = m_children;
    for (Transform* child : children) child->SetParent(nullptr, true);
}

}  // namespace Engine
