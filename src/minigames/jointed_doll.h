// CDoll (game type 69): a jointed figure whose limbs hang from each other. A click on a limb turns it to
// its next pose; a child limb follows its parent. Solved when every limb shows its wanted pose. A
// description whose limbs hang from themselves, or from each other in a ring, is refused.
#pragma once

#include "minigame_core/board_puzzle.h"

#include <vector>

// A 2-D transform as rows of a 3 x 3 matrix acting on row vectors (x, y, 1).
struct TJointMatrix {
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    TJointMatrix operator*(const TJointMatrix& other) const;
    qelVector Translation() const { return qelVector(m[2][0], m[2][1]); }
};

class CDoll : public CBoardPuzzle {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    struct TJoint {
        int element = -1;
        float angle = 0.0f;
        int parent = -1; // index into the joints
        int id = 0;
        std::vector<float> poses;
        unsigned poseIndex = 0;
    };

    ~CDoll() override;
    void Update(float dt) override;
    void Render() override;
    std::string SerializeState() override;
    bool DeserializeState(const std::string& text) override;
    bool LoadDescription(const std::string& file) override;

    TJoint* FindJoint(int id);
    // index -1: the next pose; a pose index past the poses becomes 0.
    void SetPose(TJoint& joint, int index);
    float TotalAngle(const TJoint& joint) const;
    TJointMatrix WorldTransform(const TJoint& joint) const;
    bool JointHit(TJoint& joint, const qelVector& fieldPoint);
    TJoint* JointAtPoint(const qelVector& point);
    bool AllPosesRight() const;
    void DrawJoint(TJoint& joint);

    std::vector<TJoint> joints;
};
