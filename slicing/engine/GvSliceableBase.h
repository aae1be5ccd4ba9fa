#pragma once
// A component whose object can be cut in two by a world plane. The cut is made at once on the
// calling thread or on the thread pool; applying it (main thread) turns the object into the
// negative half, renamed "<name>_neg", and a clone under the same parent into the positive half,
// "<name>_pos", with rebuilt capped meshes, one-sided renderers removed and colliders repaired.

#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "slicing/GvPlane.h"
#include "slicing/engine/GvEngineSliceAdapter.h"
#include "slicing/engine/GvSliceTry.h"
#include "slicing/engine/IGvObjectSlicedEvent.h"

namespace Gorvane::ObjectSlicer {

class GvSliceableBase : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);

    struct AdapterAndMesh {
        std::shared_ptr<const GvEngineSliceAdapter> adapter;
        std::shared_ptr<Engine::Mesh> mesh;
    };

    const std::shared_ptr<Engine::Material>& defaultSliceMaterial() const {
        return m_defaultSliceMaterial;
    }
    void SetDefaultSliceMaterial(std::shared_ptr<Engine::Material> m) {
        m_defaultSliceMaterial = std::move(m);
    }
    bool asynchronously() const { return m_asynchronously; }
    void SetAsynchronously(bool value) { m_asynchronously = value; }
    bool useLazyRunner() const { return m_useLazyRunner; }
    void SetUseLazyRunner(bool value) { m_useLazyRunner = value; }

    virtual std::string ToString() const { return "GvSliceableBase"; }

    /// Main thread. Cuts by `plane`; `callBack` receives the result at once (synchronous), in a
    /// later frame (asynchronous), with null when PrepareData gave nothing, or not at all when
    /// the component is destroyed or a try of it is still pending. Throws InvalidOperationError
    /// "DefaultSliceMaterial == null" without a cap material.
    virtual void Slice(const GvPlane& plane, GvSliceCallback callBack);

    /// Main thread. Cuts by `plane` at once on this thread whatever `asynchronously` says,
    /// without a callback; `adapters`, when given, replace the adapters of the renderers they
    /// have an entry for. Throws InvalidOperationError "PrepareData returned null" or
    /// "ComponentManager failure" when the request cannot go on.
    void RepeatSlice(
        const GvPlane& plane,
        const std::vector<std::shared_ptr<const GvEngineSliceAdapter>>* adapters = nullptr);

    /// The try that last produced two halves (on the sliced component and on both halves).
    const std::shared_ptr<SliceTry>& lastSuccessfulSlice() const { return m_lastSuccessfulSlice; }
    /// Tries handed to the pool and not yet applied.
    int PendingTryCount() const { return int(m_sliceTrys.size()); }

    GvSliceableBase();
    ~GvSliceableBase() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    /// Every renderer on the object and its active descendants, in hierarchy order.
    static std::vector<Engine::Renderer*> GetRenderers(const Engine::GameObject* go);
    /// Destroys `renderer` and its object's mesh filter.
    static void DeleteRenderer(Engine::Renderer* renderer);

protected:
    virtual std::optional<AdapterAndMesh> GetAdapterAndMesh(Engine::Renderer& renderer) = 0;
    virtual void StartWorker(std::shared_ptr<SliceTry> sliceTry);
    /// Runs on the dissecting thread (a worker, or the main thread in synchronous mode) at the
    /// end of the dissection, before the try counts as finished. Never called once the
    /// component has been destroyed.
    virtual void OnSliceFinishedWorkerThread(bool sliced, const std::shared_ptr<void>& addData) {}
    virtual void GetNewObjects(Engine::GameObject*& resultObjNeg,
                               Engine::GameObject*& resultObjPos);
    virtual std::optional<GvSliceTryData> PrepareData(const GvPlane& plane) = 0;
    virtual void OnSliceFinished(const GvSliceTryResult& result) = 0;

    void StartSlice(const GvSliceTryData& sliceTryData,
                    const std::vector<std::shared_ptr<const GvEngineSliceAdapter>>* adapters,
                    GvSliceCallback callBack);
    /// The dissection; any thread. Touches only the try.
    static void Work(SliceTry& sliceTry, GvSliceableBase* hookOwner);
    void SliceTryFinished(const std::shared_ptr<SliceTry>& sliceTry);

private:
    std::optional<GvSliceTryResult> ApplyChanges(SliceTry& sliceTry);
    void InvokeEvents(Engine::GameObject* resultNeg, Engine::GameObject* resultPos);

    std::shared_ptr<Engine::Material> m_defaultSliceMaterial;
    bool m_asynchronously = false;
    bool m_useLazyRunner = false;
    /// Drops queued tries, keeping those still on a worker alive until they finish so that the
    /// last reference (and the engine objects it holds) is released on the main thread.
    void AbandonQueue();

    /// Lets a worker reach OnSliceFinishedWorkerThread only while this component lives: the
    /// worker announces its call before it reads the owner, and the component clears the owner
    /// and then waits out a call already under way.
    struct WorkerHookGate {
        std::atomic<GvSliceableBase*> owner{nullptr};
        std::atomic<int> inCall{0};
    };
    void CloseWorkerHookGate();

    std::shared_ptr<WorkerHookGate> m_hookGate = std::make_shared<WorkerHookGate>();
    std::deque<std::shared_ptr<SliceTry>> m_sliceTrys;
    static std::vector<std::shared_ptr<SliceTry>> s_abandoned;
    std::shared_ptr<SliceTry> m_lastSuccessfulSlice;
};

}  // namespace Gorvane::ObjectSlicer
