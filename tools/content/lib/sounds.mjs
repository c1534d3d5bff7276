export function buildSounds() { console.log('todo'); }
