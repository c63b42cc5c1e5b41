// The jointed doll: limbs with poses, each turning about its pivot and carrying its children.
#include "minigames/jointed_doll.h"

#include "engine/qel_sprite.h"
#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "support/draw_helpers.h"
#include "support/pixel_mask.h"

#include <cmath>
#include <cstdlib>

namespace {
// Poses are written in degrees while cos and sin take radians, so a pose of 45 is stored as about
// 0.785.
constexpr float kDegree = 3.1415927f / 180.0f;

// Laid out for row vectors: a quarter turn takes (1, 0) to (0, 1). JointHit writes the same turn
// out by hand, so a sign changed here must change there too.
TJointMatrix Rotation(float a) {
    TJointMatrix r;
    r.m[0][0] = std::cos(a);
    r.m[0][1] = std::sin(a);
    r.m[1][0] = -std::sin(a);
    r.m[1][1] = std::cos(a);
    return r;
}

TJointMatrix Translation(const qelVector& v) {
    TJointMatrix t;
    t.m[2][0] = v.x;
    t.m[2][1] = v.y;
    return t;
}
} // namespace

// With row vectors the left factor acts first: a * b applies a, then b, and swapping them gives
// another transform. The sums go into a separate matrix, so neither operand changes while it is
// still being read.
TJointMatrix TJointMatrix::operator*(const TJointMatrix& other) const {
    TJointMatrix r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += m[i][k] * other.m[k][j];
            r.m[i][j] = sum;
        }
    return r;
}

CDoll::~CDoll() {
    SetHintButtonState(0);
}

bool CDoll::LoadDescription(const std::string& file) {
    if (!CBoardPuzzle::LoadDescription(file))
        return false;
    // The elements are made again by every load, so the joints are too.
    joints.clear();
    for (size_t i = 0; i < elements.size(); ++i) {
        const TTemplateElement& e = elements[i];
        // A positive mutex makes the element a limb and serves as its id; the other elements get
        // no joint.
        if (e.mutex <= 0)
            continue;
        TJoint joint;
        joint.element = static_cast<int>(i);
        joint.id = e.mutex;
        // A limb without poses gets a single pose of 0, so a click wraps it back to that same
        // pose.
        if (e.Animations.empty()) {
            joint.poses.push_back(0.0f);
        } else {
            for (const std::string& pose : e.Animations)
                joint.poses.push_back(static_cast<float>(std::strtod(pose.c_str(), nullptr)) * kDegree);
            // Without a first state the limb starts in its second pose: poses 0, 45 and 90 with -1
            // give index 1, 45 degrees. A limb with one pose has no index 1 and falls back to 0.
            int start = e.first_state == -1 ? 1 : e.first_state;
            if (start < 0 || start >= static_cast<int>(joint.poses.size()))
                start = 0;
            joint.poseIndex = static_cast<unsigned>(start);
            joint.angle = joint.poses[joint.poseIndex];
        }
        joints.push_back(std::move(joint));
    }
    // Parents are linked in a second pass because a limb may be listed before the one it hangs
    // from. The sequence value names the parent's id; an id that no joint has leaves the limb
    // without a parent, and of two joints sharing an id the first is taken.
    for (TJoint& joint : joints) {
        const int parentId = elements[static_cast<size_t>(joint.element)].sequence;
        if (parentId == 0)
            continue;
        for (size_t k = 0; k < joints.size(); ++k)
            if (joints[k].id == parentId) {
                joint.parent = static_cast<int>(k);
                break;
            }
    }
    // A limb must not hang from itself, nor through a ring of limbs: the angles and transforms add up
    // along the parents and would never end.
    for (size_t start = 0; start < joints.size(); ++start) {
        int at = joints[start].parent;
        // Among n joints a sound chain has at most n - 1 parents. The step count is needed besides
        // the test for the start, because a limb can lead into a ring that it is not part of
        // itself.
        for (size_t steps = 0; at != -1; ++steps) {
            if (steps >= joints.size() || at == static_cast<int>(start)) {
                MiniGameLog("A jointed doll's limb hangs from itself through its parents; " + file +
                            " is not loaded");
                joints.clear();
                return false;
            }
            at = joints[static_cast<size_t>(at)].parent;
        }
    }
    return true;
}

CDoll::TJoint* CDoll::FindJoint(int id) {
    for (TJoint& joint : joints)
        if (joint.id == id)
            return &joint;
    return nullptr;
}

// The index is unsigned, so one test catches both ends: with three poses, stepping on from 2 gives
// 3 and wraps to 0, and a negative index other than -1 becomes huge and also ends at 0. The angle
// is refreshed here and must stay in step with the index.
void CDoll::SetPose(TJoint& joint, int index) {
    if (index == -1)
        joint.poseIndex += 1;
    else
        joint.poseIndex = static_cast<unsigned>(index);
    if (joint.poseIndex >= joint.poses.size())
        joint.poseIndex = 0;
    if (!joint.poses.empty())
        joint.angle = joint.poses[joint.poseIndex];
}

float CDoll::TotalAngle(const TJoint& joint) const {
    float total = joint.angle;
    for (int at = joint.parent; at != -1; at = joints[static_cast<size_t>(at)].parent)
        total += joints[static_cast<size_t>(at)].angle;
    return total;
}

// The limb turns about its own pivot first, then moves to its position, then follows its parent,
// so positions are relative to the parent's pivot. A child at (10, 0) under a parent at (100, 50)
// turned by 90 degrees lands at (100, 60). Its own angle does not move its pivot. The recursion
// ends because LoadDescription refuses rings.
TJointMatrix CDoll::WorldTransform(const TJoint& joint) const {
    TJointMatrix world =
        Rotation(joint.angle) * Translation(elements[static_cast<size_t>(joint.element)].position);
    if (joint.parent != -1)
        world = world * WorldTransform(joints[static_cast<size_t>(joint.parent)]);
    return world;
}

bool CDoll::JointHit(TJoint& joint, const qelVector& fieldPoint) {
    if (joint.element < 0)
        return false;
    qelSprite* sprite = ShownSprite(elements[static_cast<size_t>(joint.element)]);
    if (!sprite)
        return false;
    const qelVector origin = WorldTransform(joint).Translation();
    // The point is turned back by the limb's whole angle instead of turning the picture. With a
    // total of 90 degrees, a point 10 below the pivot becomes (10, 0) in the unturned picture; the
    // hot spot then moves the origin from the pivot to the picture's corner.
    const float a = -TotalAngle(joint);
    const float dx = fieldPoint.x - origin.x;
    const float dy = fieldPoint.y - origin.y;
    const qelVector local(dx * std::cos(a) - dy * std::sin(a) + sprite->hotX,
                          dx * std::sin(a) + dy * std::cos(a) + sprite->hotY);
    return TestSpritePixel(sprite, qelVector(local.x + sprite->tx, local.y + sprite->ty), 0.0f, 0.0f, false);
}

CDoll::TJoint* CDoll::JointAtPoint(const qelVector& point) {
    const qelVector fieldPoint = point - BoardOrigin();
    // Joints keep the order of the elements, which Render draws first to last, so searching
    // backwards finds the topmost limb where several overlap.
    for (auto it = joints.rbegin(); it != joints.rend(); ++it)
        if (JointHit(*it, fieldPoint))
            return &*it;
    return nullptr;
}

bool CDoll::AllPosesRight() const {
    for (const TJoint& joint : joints)
        if (joint.element < 0 ||
            static_cast<int>(joint.poseIndex) != elements[static_cast<size_t>(joint.element)].need_state)
            return false;
    return true;
}

void CDoll::Update(float dt) {
    if (!IsAnyDialogOpen() && PastStartGuard(dt, 0.7f)) {
        const TMiniGameInput input = ReadMiniGameInput();
        TJoint* joint = JointAtPoint(input.mouse);
        if (joint)
            ApplyElementCursor(&elements[static_cast<size_t>(joint->element)]);
        if (joint && input.pressed) {
            SetPose(*joint, -1);
            // Assigned after every turn, so turning a limb away from its wanted pose also takes
            // the solved state back.
            solved = AllPosesRight();
        }
    }
    ShowHintForSolved();
}

void CDoll::DrawJoint(TJoint& joint) {
    TTemplateElement& e = elements[static_cast<size_t>(joint.element)];
    qelSprite* sprite = ShownSprite(e);
    if (!sprite)
        return;
    // Uses the same pivot and total angle as JointHit, so the clickable pixels match the drawn
    // ones; a change to one must be made in both.
    const qelVector at = WorldTransform(joint).Translation() + BoardOrigin();
    const uint32_t colour = MiniWindowColour(MiniWindowAlpha());
    DrawSpriteEx(sprite, at.x, at.y, TotalAngle(joint), 1.0f, 1.0f, &colour);
}

void CDoll::Render() {
    CFieldMiniGame::Render();
    // Limbs and plain elements share one pass, which keeps the description's order between them.
    for (TTemplateElement& e : elements) {
        if (!e.visible || e.sprites.empty())
            continue;
        if (e.mutex != 0) {
            if (TJoint* joint = FindJoint(e.mutex))
                DrawJoint(*joint);
        } else {
            DrawElement(e, 0.0f, 1.0f);
        }
    }
}

// Pose indexes are saved by joint order, without ids, so a saved state fits only a description
// that lists its limbs in the same order.
std::string CDoll::SerializeState() {
    TSerializeIntArray record;
    for (const TJoint& joint : joints)
        record.int_array.push_back(static_cast<int>(joint.poseIndex));
    return SerializeRecord(record);
}

bool CDoll::DeserializeState(const std::string& text) {
    TSerializeIntArray record;
    if (!DeserializeRecord(text, record, "a jointed doll"))
        return false;
    // Angles are not saved; SetPose derives them from the index. The joints must already be
    // loaded, a shorter record leaves the remaining limbs as they are, and surplus values are
    // ignored.
    for (size_t i = 0; i < record.int_array.size() && i < joints.size(); ++i)
        SetPose(joints[i], record.int_array[i]);
    return true;
}
