#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy. Conventions:
// Y is up and +Z is forward; rotations are unit quaternions; Euler angles are degrees applied
// Z, then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/scene/ComponentClass.h"

namespace Engine {

class Transform final : public Component {
public:
    // Local pose (relative to the parent).
    glm::vec3 localPosition() const { return m_localPosition; }
    void SetLocalPosition(const glm::vec3& p) { m_localPosition = p; }
    glm::quat localRotation() const { return m_localRotation; }
    void SetLocalRotation(const glm::quat& q);
    glm::vec3 localScale() const { return m_localScale; }
    void SetLocalScale(const glm::vec3& s) { m_localScale = s; }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // World pose.
    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    /// World scale, ignoring any shear from rotated non-uniform parents.
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    void SetForward(const glm::vec3& direction);
    void SetUp(const glm::vec3& direction);

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    /// Rotation only.
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    /// Rotation and scale.
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, bool worldSpace = false);
    void Rotate(const glm::vec3& eulerDegrees, bool worldSpace = false);
    /// Rotates about `axis` (world space) through `point` by `degrees`.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return m_parent; }
    /// Re-parents (null makes a root of the object's scene). With `worldPositionStays` the
    /// world pose is kept, else the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Child by name; a path "a/b" descends. Null when absent.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;
    void DetachChildren();

private:
    friend class GameObject;
    friend class World;

    glm::vec3 m_localPosition{0.f};
    glm::quat m_localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 m_localScale{1.f};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
};

/// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = glm::vec3(0, 1, 0));
/// Degrees applied Z, then X, then Y.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
/// Shortest-arc rotation taking direction `from` to direction `to`.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);

}  // namespace Engine
