#pragma once
// The dataflow node every computation of a project runs in, and the free functions
// that link, bind and unlink nodes.
//
// A link runs from a source (an input of the target) to a target (an output of the
// source). Sources hold their outputs by shared pointer, targets their inputs by weak
// pointer. Validating pulls: a node validates its inputs first, recomputes only when
// stale, then marks its direct outputs stale. The graph must stay acyclic; debug
// builds assert on a link that would close a cycle.
//
// Threads: one worker thread validates a root and owns the whole upstream graph for
// the run; the GUI thread may meanwhile call isStoppable() and stop() on the root
// only. A node that overrides them keeps its stop flag in a std::atomic<bool>.

#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ky
{

class AlgorithmValidator;
typedef boost::shared_ptr<AlgorithmValidator> AlgorithmValidatorPtr;

class AlgorithmValidator : public boost::enable_shared_from_this<AlgorithmValidator>
{
public:
    /// Thrown by value from validate() when a node's wiring is not what it needs.
    enum Error
    {
        InvalidLinks = 1
    };

    /// (steps, message): steps >= 0 adds to the steps done, -N restarts with a total of
    /// N; a non-empty message replaces the text shown. Called on the validating thread.
    typedef boost::function<void(int steps, const std::wstring& message)> ProgressCallback;
    typedef boost::function<void()> ValidateCallback;

    /// Valid, not changed, no links.
    AlgorithmValidator();
    explicit AlgorithmValidator(const std::string& name);
    /// Links are never copied: copies name, valid and callbacks, sets changed.
    AlgorithmValidator(const AlgorithmValidator& other);
    AlgorithmValidator& operator=(const AlgorithmValidator& other);
    virtual ~AlgorithmValidator();

    /// valid = true, changed = false; links, bind maps and callbacks stay.
    virtual void reset();
    /// Base: when stale, runs the validate callbacks in order, marks the direct
    /// outputs stale, then becomes valid. Never validates inputs; returns true.
    /// If a callback throws, the node stays stale and no output is marked.
    virtual bool validate();
    virtual bool isStoppable();
    /// Asks a running validate() to end early (it then returns false). Base: nothing.
    virtual void stop();
    /// The number of progress steps this node reports during its next validate().
    virtual int progressWeight() = 0;

    /// Marks this node only stale; call after editing its data. Tells the stale listener of
    /// this node and of every node downstream, on the calling thread: what they compute from
    /// it is out of date, although they become stale only when it is validated again. The
    /// walk does not pass a node whose validate() marks no output.
    void invalidate();
    /// Whether validate() would recompute this node: it is stale, or an input would
    /// recompute and then mark it stale. Reads the flags only; an expired input counts as
    /// nothing.
    bool wouldRecompute() const;
    /// Whether validate() marks the direct outputs stale when it recomputes; staleness
    /// travels downstream only through such nodes.
    virtual bool marksOutputs() const { return true; }
    /// Called by invalidate() here or upstream (linking and unlinking invalidate too); empty
    /// to call nothing. Never copied with the node.
    void setStaleListener(boost::function<void()> listener) { staleListener = std::move(listener); }
    /// Sets changed here and, depth first, on every node downstream.
    void setChanged(bool value);

    /// The input bound under `name`, else the first input whose node name is `name`,
    /// else empty. Raises boost::bad_weak_ptr on an expired input met by the name walk.
    boost::weak_ptr<AlgorithmValidator> getInput(const std::string& name);
    /// The output bound under `name`, else the first output so named, else null.
    AlgorithmValidatorPtr getOutput(const std::string& name);

    /// Own progressWeight plus that of every input, recursively: a node reachable on
    /// two paths counts twice. Raises boost::bad_weak_ptr on an expired input.
    int totalProgressWeight();
    /// Installs a copy of the callback on every node upstream, then on this one.
    void setProgressCallback(ProgressCallback callback);
    void addValidateCallback(ValidateCallback callback);
    /// Replaces all validate callbacks by this one.
    void setValidateCallback(ValidateCallback callback);

    const std::string& getName() const { return name; }
    bool isValid() const { return valid; }
    bool isChanged() const { return changed; }
    const std::vector<boost::weak_ptr<AlgorithmValidator>>& getInValidators() const
    {
        return inValidators;
    }
    const std::vector<AlgorithmValidatorPtr>& getOutValidators() const { return outValidators; }
    const std::map<std::string, int>& getInBindMap() const { return inBindMap; }
    const std::map<std::string, int>& getOutBindMap() const { return outBindMap; }

protected:
    /// Reports progress when a receiver is installed.
    void reportProgress(int steps, const std::wstring& message);
    /// Pull step of the concrete nodes: validates every input in link order and stops
    /// at the first that returns false. Raises boost::bad_weak_ptr on an expired input.
    bool validateInputs();

    std::string name;
    bool valid = true;
    bool changed = false;
    std::vector<boost::weak_ptr<AlgorithmValidator>> inValidators;
    std::vector<AlgorithmValidatorPtr> outValidators;
    std::map<std::string, int> inBindMap;
    std::map<std::string, int> outBindMap;
    std::vector<ValidateCallback> validateCallbacks;
    ProgressCallback progressCallback;

private:
    boost::function<void()> staleListener;

    friend bool linkValidators(AlgorithmValidatorPtr source, AlgorithmValidatorPtr target);
    friend void bindValidators(AlgorithmValidatorPtr source, AlgorithmValidatorPtr target,
                               const std::string& inputName, const std::string& outputName);
    friend void unlinkValidators(AlgorithmValidatorPtr source, AlgorithmValidatorPtr target);
    /// The stored form lives with the archives; it reads and writes the members above.
    template <class Archive>
    friend void serializeValidator(Archive& ar, AlgorithmValidator& node, unsigned int version);
};

/// Links source -> target once. False, with nothing changed or marked, when they are
/// already linked; otherwise both ends become stale.
bool linkValidators(AlgorithmValidatorPtr source, AlgorithmValidatorPtr target);
/// Links, and on a new link binds it: the target finds the source as `inputName`,
/// the source finds the target as `outputName`. An existing link is never re-bound.
void bindValidators(AlgorithmValidatorPtr source, AlgorithmValidatorPtr target,
                    const std::string& inputName, const std::string& outputName);
/// Removes the link at each end that has it, renumbering the bind maps; each end that
/// changed becomes stale. Raises boost::bad_weak_ptr on an expired input of the target
/// (after the source end is done).
void unlinkValidators(AlgorithmValidatorPtr source, AlgorithmValidatorPtr target);
/// True when either node is an output of the other.
bool areValidatorsLinked(AlgorithmValidatorPtr a, AlgorithmValidatorPtr b);

template <class Archive>
void serializeValidator(Archive& ar, AlgorithmValidator& node, unsigned int version);

} // namespace ky
