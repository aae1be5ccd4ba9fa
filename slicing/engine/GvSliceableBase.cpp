/*
 * Takes a slice request from a plane to two finished objects. StartSlice copies each cuttable
 * renderer's mesh into a SliceTry, Work cuts those copies, and SliceTryFinished applies the
 * outcome to the scene and reports it. In asynchronous mode Work runs on a pool thread and Update
 * collects the finished try; otherwise everything happens inside one call. The worker shares the
 * try and the hook gate with the component, and the try's finished flag hands the results back to
 * the main thread.
 */
#include "slicing/engine/GvSliceableBase.h"

#include <thread>

#include "engine/io/Log.h"
#include "engine/io/Threads.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "slicing/SliceErrors.h"
#include "slicing/engine/GvEngineMesh.h"
#include "slicing/engine/GvSliceConfiguration.h"
#include "slicing/engine/LazyActionRunner.h"

namespace Gorvane::ObjectSlicer {

void GvSliceableBase::Reflect(Engine::FieldList& f) {
    f.Field("defaultSliceMaterial", &GvSliceableBase::m_defaultSliceMaterial);
    f.Field("asynchronously", &GvSliceableBase::m_asynchronously);
    f.Field("useLazyRunner", &GvSliceableBase::m_useLazyRunner);
}

// Unfinished tries whose component has dropped them, shared by all instances. Holding them here
// keeps the worker's closure from being their only owner during the cut; any instance's Update
// removes those that have finished.
std::vector<std::shared_ptr<SliceTry>> GvSliceableBase::s_abandoned;

// Empties the queue without applying anything or calling any callback. Finished tries are released
// here.
void GvSliceableBase::AbandonQueue() {
    for (auto& t : m_sliceTrys)
        if (!t->Finished()) s_abandoned.push_back(std::move(t));
    m_sliceTrys.clear();
}

GvSliceableBase::GvSliceableBase() {
    m_hookGate->owner.store(this);
}

GvSliceableBase::~GvSliceableBase() {
    CloseWorkerHookGate();
}

// Clearing the owner must come before the wait. The worker raises inCall before it reads owner, so
// either it sees null or this loop sees its count. A hook must therefore not wait for the thread
// that runs this loop. A second call is harmless: the owner is already null.
void GvSliceableBase::CloseWorkerHookGate() {
    m_hookGate->owner.store(nullptr);
    // A hook already entered finishes first; it is short, and no new one can start.
    while (m_hookGate->inCall.load() > 0) std::this_thread::yield();
}

// A try left in the queue from before is dropped, so its cut is not applied to the newly enabled
// object.
void GvSliceableBase::OnEnable() {
    AbandonQueue();
}

// After the gate is closed a running worker may still finish its cut, but it can no longer call
// into this component.
void GvSliceableBase::OnDestroy() {
    CloseWorkerHookGate();
    AbandonQueue();
}

// Cuts synchronously, whatever the component's setting, and throws where Slice would report
// through its callback. An adapter given for a renderer index replaces that renderer's own.
void GvSliceableBase::RepeatSlice(
    const GvPlane& plane,
    const std::vector<std::shared_ptr<const GvEngineSliceAdapter>>* adapters) {
    std::optional<GvSliceTryData> data = PrepareData(plane);
    if (!data) throw InvalidOperationError("PrepareData returned null");
    if (!data->componentManager || !data->componentManager->Success())
        throw InvalidOperationError("ComponentManager failure");
    // Saves the flag before it is overwritten and puts it back on every exit, including an
    // exception from StartSlice.
    struct RestoreFlag {
        bool& flag;
        bool saved;
        ~RestoreFlag() { flag = saved; }
    } restore{m_asynchronously, m_asynchronously};
    m_asynchronously = false;
    StartSlice(*data, adapters, nullptr);
}

// How a request ends depends on where it stops. A destroyed component or a pending try returns
// without calling back, and a missing default material throws. A null from PrepareData calls back
// with null, while a failed component manager calls back with an unsliced result that carries
// addData.
void GvSliceableBase::Slice(const GvPlane& plane, GvSliceCallback callBack) {
    if (IsDestroyed()) return;
    if (!m_defaultSliceMaterial) throw InvalidOperationError("DefaultSliceMaterial == null");
    // One pending try at a time: a second cut would start from the mesh the first one replaces.
    if (!m_sliceTrys.empty()) return;
    std::optional<GvSliceTryData> data = PrepareData(plane);
    if (!data) {
        if (callBack) callBack(nullptr);
        return;
    }
    if (!data->componentManager || !data->componentManager->Success()) {
        GvSliceTryResult result;
        result.addData = data->addData;
        if (callBack) callBack(&result);
        return;
    }
    StartSlice(*data, nullptr, std::move(callBack));
}

// The position in this list is what ties a renderer to its item and to its counterpart in each
// half, so request and apply both have to go through here.
std::vector<Engine::Renderer*> GvSliceableBase::GetRenderers(const Engine::GameObject* go) {
    return go ? go->GetComponentsInChildren<Engine::Renderer>(false)
              : std::vector<Engine::Renderer*>{};
}

void GvSliceableBase::StartSlice(
    const GvSliceTryData& sliceTryData,
    const std::vector<std::shared_ptr<const GvEngineSliceAdapter>>* adapters,
    GvSliceCallback callBack) {
    auto sliceTry = std::make_shared<SliceTry>();
    const auto renderers = GetRenderers(gameObject());
    // Skipped renderers keep a null slot, so that index i still means the same renderer when the
    // cut is applied.
    sliceTry->items.resize(renderers.size());
    // Registered in this try's own table, because the dissector holds only an id and ApplyChanges
    // resolves ids through that table.
    const GvMaterialId defaultMaterial = sliceTry->materials.Register(m_defaultSliceMaterial);
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        Engine::Renderer* renderer = renderers[i];
        auto pair = GetAdapterAndMesh(*renderer);
        if (!pair || !pair->mesh) continue;
        auto adapter =
            adapters && i < adapters->size() && (*adapters)[i] ? (*adapters)[i] : pair->adapter;
        if (!adapter) continue;
        // Lives for one loop pass only, so the pointer passed to the dissector must not be used
        // after this iteration.
        std::optional<GvSliceConfigurationData> configuration;
        if (auto* conf = renderer->gameObject()->GetComponent<GvSliceConfiguration>())
            configuration = conf->Data(sliceTry->materials);
        // The dissector gets a copy of the mesh data, so the worker does not read the engine mesh.
        auto data = std::make_shared<const GvMeshData>(
            GvEngineMesh::FromMesh(*pair->mesh, renderer->sharedMaterials(), sliceTry->materials));
        auto item = std::make_unique<SliceTryItem>();
        item->meshDissector = std::make_unique<GvMeshDataDissector>(
            data, sliceTryData.plane, adapter, configuration ? &*configuration : nullptr);
        item->meshDissector->SetDefaultSliceMaterial(defaultMaterial);
        item->adapter = adapter;
        item->meshRenderer = renderer;
        sliceTry->items[i] = std::move(item);
    }
    sliceTry->sliceData = sliceTryData;
    sliceTry->callBack = std::move(callBack);
    sliceTry->position = transform()->position();
    sliceTry->rotation = transform()->rotation();

    // The synchronous path bypasses the queue and the finished flag. A standard exception becomes
    // an unsliced result, so the callback still runs.
    if (!m_asynchronously) {
        try {
            Work(*sliceTry, this);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("Slice failed: ") + e.what());
            sliceTry->failed = true;
            sliceTry->sliced = false;
        }
        SliceTryFinished(sliceTry);
        return;
    }
    // StartWorker takes its own reference, so this one can be moved into the queue afterwards. A
    // worker that finishes before the push does no harm, as it never touches the queue.
    StartWorker(sliceTry);
    m_sliceTrys.push_back(std::move(sliceTry));
}

void GvSliceableBase::Work(SliceTry& sliceTry, GvSliceableBase* hookOwner) {
    bool anyPos = false, anyNeg = false;
    for (auto& item : sliceTry.items) {
        if (!item) continue;
        item->sliceResult = item->meshDissector->Slice();
        const SliceResult r = item->sliceResult;
        if (r == SliceResult::Pos || r == SliceResult::Sliced || r == SliceResult::Duplicate)
            anyPos = true;
        if (r == SliceResult::Neg || r == SliceResult::Sliced || r == SliceResult::Duplicate)
            anyNeg = true;
    }
    // Both sides need something for the object to split. One renderer wholly on each side counts
    // as sliced although no mesh was cut; all renderers on one side does not.
    sliceTry.sliced = anyPos && anyNeg;
    if (sliceTry.sliced && sliceTry.sliceData.componentManager)
        sliceTry.sliceData.componentManager->OnSlicedWorkerThread(sliceTry.items);
    // The worker passes null here and reaches the hook through the gate instead, since a raw owner
    // pointer could outlive its component.
    if (hookOwner)
        hookOwner->OnSliceFinishedWorkerThread(sliceTry.sliced, sliceTry.sliceData.addData);
}

void GvSliceableBase::StartWorker(std::shared_ptr<SliceTry> sliceTry) {
    // The worker holds the try itself, never the component: a component destroyed meanwhile
    // only drops its queue, and the worker finishes a try nobody applies.
    const bool queued = Engine::ThreadPool::Shared().Enqueue([sliceTry, gate = m_hookGate] {
        try {
            Work(*sliceTry, nullptr);
            // Counts this worker in before the owner is read, and out again even if the hook
            // throws. Reading the owner first would let the component be destroyed between the
            // read and the call.
            struct InCall {
                std::atomic<int>& count;
                explicit InCall(std::atomic<int>& c) : count(c) { count.fetch_add(1); }
                ~InCall() { count.fetch_sub(1); }
            } inCall(gate->inCall);
            // An exception from the hook marks the whole try as failed, so even a successful cut
            // is then not applied.
            if (GvSliceableBase* owner = gate->owner.load())
                owner->OnSliceFinishedWorkerThread(sliceTry->sliced, sliceTry->sliceData.addData);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("Slice failed: ") + e.what());
            sliceTry->failed = true;
            sliceTry->sliced = false;
        } catch (...) {
            sliceTry->failed = true;
            sliceTry->sliced = false;
        }
        // Must be reached after a failure too: an unfinished try would stay at the head of the
        // queue, and Slice ignores requests while the queue is not empty.
        sliceTry->SetFinished(true);
    });
    if (!queued) {
        // The pool is shutting down: the try completes as unsliced rather than blocking the queue.
        sliceTry->failed = true;
        sliceTry->sliced = false;
        sliceTry->SetFinished(true);
    }
}

// Applies at most one finished try per call.
void GvSliceableBase::Update() {
    std::erase_if(s_abandoned, [](const std::shared_ptr<SliceTry>& t) { return t->Finished(); });
    if (m_sliceTrys.empty() || !m_sliceTrys.front()->Finished()) return;
    auto head = std::move(m_sliceTrys.front());
    // Popped before it is applied, so that a callback can call Slice again without being turned
    // away by its own try.
    m_sliceTrys.pop_front();
    SliceTryFinished(head);
}

// Runs the main-thread end of a try in a fixed order: apply, events, OnSliceFinished, lazy
// actions, callback. A cut that failed, split nothing or could not be applied skips the events and
// lazy actions and reports only addData.
void GvSliceableBase::SliceTryFinished(const std::shared_ptr<SliceTry>& sliceTry) {
    std::optional<GvSliceTryResult> result;
    if (sliceTry->sliced && !sliceTry->failed) {
        result = ApplyChanges(*sliceTry);
        if (result) {
            // This component and both halves share the one try, which keeps its dissectors and
            // material table alive.
            m_lastSuccessfulSlice = sliceTry;
            for (auto* half : {result->outObjectNeg.Get(), result->outObjectPos.Get()})
                if (half)
                    if (auto* s = half->GetComponent<GvSliceableBase>())
                        s->m_lastSuccessfulSlice = sliceTry;
            InvokeEvents(result->outObjectNeg.Get(), result->outObjectPos.Get());
        }
    }
    if (!result) {
        result.emplace();
        result->addData = sliceTry->sliceData.addData;
    }
    OnSliceFinished(*result);
    if (result->sliced) {
        // The halves are looked up again and checked, because the events and the hook have run
        // since the last look.
        for (auto* half : {result->outObjectNeg.Get(), result->outObjectPos.Get()})
            if (half)
                if (auto* runner = half->GetComponent<LazyActionRunner>()) runner->RunLazyActions();
    }
    // The result is a local, so the pointer is valid only during the callback.
    if (sliceTry->callBack) sliceTry->callBack(&*result);
}

// Clones the object before any mesh is replaced, so both halves start from the uncut state. The
// original becomes the negative half: Crate turns into Crate_neg and its clone into Crate_pos.
void GvSliceableBase::GetNewObjects(Engine::GameObject*& resultObjNeg,
                                    Engine::GameObject*& resultObjPos) {
    Engine::GameObject* self = gameObject();
    const std::string name = self->name();
    resultObjPos = Engine::Instantiate(self, self->transform()->parent());
    resultObjPos->SetName(name + "_pos");
    self->SetName(name + "_neg");
    resultObjNeg = self;
}

std::optional<GvSliceTryResult> GvSliceableBase::ApplyChanges(SliceTry& sliceTry) {
    Engine::GameObject* neg = nullptr;
    Engine::GameObject* pos = nullptr;
    // Taken before GetNewObjects renames the object, so that the mismatch path can restore it.
    const std::string nameBefore = gameObject()->name();
    GetNewObjects(neg, pos);
    if (!neg || !pos) return std::nullopt;
    const auto renderersNeg = GetRenderers(neg);
    const auto renderersPos = GetRenderers(pos);
    // Items are matched to renderers purely by index. If renderers were added or removed while the
    // worker ran, a cut could land on the wrong one or past the end of the list.
    if (renderersNeg.size() != sliceTry.items.size() ||
        renderersPos.size() != sliceTry.items.size()) {
        Engine::Log::Error("Slice of '" + nameBefore + "' not applied: the halves have " +
                           std::to_string(renderersNeg.size()) + " and " +
                           std::to_string(renderersPos.size()) + " renderers, the cut " +
                           std::to_string(sliceTry.items.size()));
        // Reported as unsliced, so the scene must look uncut too: the clone goes at once and
        // the object gets its name back (no lazy runner was added yet).
        Engine::Object::DestroyImmediate(pos);
        neg->SetName(nameBefore);
        return std::nullopt;
    }
    if (m_useLazyRunner) {
        neg->AddComponent<LazyActionRunner>();
        pos->AddComponent<LazyActionRunner>();
    }
    if (sliceTry.sliceData.componentManager)
        sliceTry.sliceData.componentManager->OnSlicedMainThread(neg, pos, renderersNeg,
                                                                renderersPos);

    GvSliceTryResult result;
    result.sliced = true;
    result.addData = sliceTry.sliceData.addData;
    result.meshItems.resize(sliceTry.items.size());
    for (std::size_t i = 0; i < sliceTry.items.size(); ++i) {
        auto& item = sliceTry.items[i];
        // A renderer that was not cut stays unchanged on both halves.
        if (!item) continue;
        switch (item->sliceResult) {
            // Only this case fills meshItems[i]; for the other outcomes the entry stays empty.
            case SliceResult::Sliced: {
                auto& d = *item->meshDissector;
                const std::string baseName = renderersNeg[i]->gameObject()->name();
                item->adapter->RebuildMesh(
                    GvEngineMesh::GenerateMesh(d.SliceResultNeg(), baseName),
                    GvEngineMesh::Materials(d.SliceResultNeg(), sliceTry.materials),
                    *renderersNeg[i]);
                item->adapter->RebuildMesh(
                    GvEngineMesh::GenerateMesh(d.SliceResultPos(), baseName),
                    GvEngineMesh::Materials(d.SliceResultPos(), sliceTry.materials),
                    *renderersPos[i]);
                GvMeshSliceResult r;
                r.rendererNeg = renderersNeg[i];
                r.rendererPos = renderersPos[i];
                for (const auto& cap : d.CapsNeg()) r.sliceEdgesNeg.push_back({cap});
                for (const auto& cap : d.CapsPos()) r.sliceEdgesPos.push_back({cap});
                result.meshItems[i] = std::move(r);
                break;
            }
            // The mesh lies wholly on the negative side, so that half keeps it as it is and the
            // clone loses its copy.
            case SliceResult::Neg:
                DeleteRenderer(renderersPos[i]);
                break;
            case SliceResult::Pos:
                DeleteRenderer(renderersNeg[i]);
                break;
            case SliceResult::Duplicate:
                break;
        }
    }
    result.outObjectNeg = neg;
    result.outObjectPos = pos;
    return result;
}

void GvSliceableBase::DeleteRenderer(Engine::Renderer* renderer) {
    if (!renderer) return;
    // Fetched first, because the renderer cannot be asked for its object once it is destroyed. The
    // object itself stays, along with its children and other components.
    Engine::GameObject* go = renderer->gameObject();
    Engine::Object::DestroyImmediate(renderer);
    if (auto* filter = go->GetComponent<Engine::MeshFilter>())
        Engine::Object::DestroyImmediate(filter);
}

void GvSliceableBase::InvokeEvents(Engine::GameObject* resultNeg, Engine::GameObject* resultPos) {
    if (!resultNeg) return;
    // Handlers are collected before any is called, because a handler may add or remove components
    // and upset the iteration. Each reference is checked again before its call, in case an earlier
    // handler destroyed that component.
    std::vector<Engine::Ref<Engine::Component>> handlers;
    for (const auto& c : resultNeg->components())
        if (!c->IsDestroyed() && dynamic_cast<IGvObjectSlicedEvent*>(c.get()))
            handlers.emplace_back(c.get());
    for (auto& h : handlers)
        if (auto* c = h.Get())
            dynamic_cast<IGvObjectSlicedEvent*>(c)->ObjectSliced(gameObject(), resultNeg,
                                                                 resultPos);
}

}  // namespace Gorvane::ObjectSlicer
